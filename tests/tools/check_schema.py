#!/usr/bin/env python3
"""Checks that the JSON reports of vrn-import follow docs/report.schema.json.

Usage: check_schema.py SCHEMA TOOL CASE...

Each CASE is "DIR|ARG|ARG|...": the tool runs in DIR with --json and the
arguments; its standard output must be one JSON object the schema accepts,
whatever the exit status. A DIR that names a file to copy ("copy:PATH") runs
the tool on a copy of that file in a scratch folder, for circuit files whose
import writes beside them.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    if os.environ.get("CI"):
        sys.exit("python3-jsonschema is not installed; the schema check cannot run")
    print("python3-jsonschema is not installed: schema check skipped")
    sys.exit(0)


def main():
    schema_path, tool, cases = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)

    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for case in cases:
            parts = case.split("|")
            where, args = parts[0], parts[1:]
            if where.startswith("copy:"):
                source = where[len("copy:"):]
                shutil.copy(source, scratch)
                where = scratch
                args = [os.path.basename(source) if a == "@" else a for a in args]
            run = subprocess.run([tool, "--json"] + args, cwd=where, capture_output=True)
            try:
                report = json.loads(run.stdout.decode("utf-8"))
            except ValueError as e:
                print(f"{case}: not JSON ({e}):\n{run.stdout!r}")
                failures += 1
                continue
            errors = sorted(validator.iter_errors(report), key=lambda e: list(e.path))
            for error in errors:
                place = "/".join(str(p) for p in error.path) or "(top)"
                print(f"{case}: {place}: {error.message}")
            failures += len(errors) != 0
            if not errors:
                print(f"{case}: valid (exit status {run.returncode})")
    if failures:
        sys.exit(f"{failures} report(s) do not follow the schema")


main()
