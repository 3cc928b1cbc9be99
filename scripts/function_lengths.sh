#!/usr/bin/env bash
# Lists every function of src/ and tools/ longer than a limit (80 lines by
# default), from its first line to its closing brace as universal-ctags finds
# them, and exits 1 when there is one. A function that long does more than one
# thing: split it where its comments already name the steps.
#
#   scripts/function_lengths.sh [LIMIT] [FOLDER...]
set -eu
limit=${1:-80}; shift || true
[ $# -gt 0 ] || set -- src tools
command -v ctags >/dev/null || { echo "function_lengths.sh: needs universal-ctags" >&2; exit 2; }
ctags --output-format=json --fields=+ne --kinds-C++=f --languages=C++ -R -o - "$@" |
python3 -c '
import json, sys
limit = int(sys.argv[1])
long = []
for row in sys.stdin:
    tag = json.loads(row)
    if tag.get("kind") == "function" and "end" in tag:
        lines = tag["end"] - tag["line"] + 1
        if lines > limit:
            long.append((tag["path"], tag["line"], tag["name"], lines))
for path, line, name, lines in sorted(long):
    print(f"{path}:{line}: {name} has {lines} lines (at most {limit})")
sys.exit(1 if long else 0)
' "$limit"
