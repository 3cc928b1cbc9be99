"""Tests of the Python binding: its answers must equal the tool's JSON report.

Environment (set by CTest):
  VRNCIRCUIT_LIBRARY  the shared library under test
  VRN_IMPORT          the vrn-import tool built from the same sources
  VRN_EXAMPLES        the folder of bundled example circuits
  VRN_VERSION         the project version
"""

import ctypes
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import vrncircuit  # noqa: E402

TOOL = os.environ.get("VRN_IMPORT", "")
EXAMPLES = os.environ.get("VRN_EXAMPLES", os.path.join(HERE, "..", "..", "examples"))

# Each example with windings to declare: its own and one it lacks.
EXAMPLE_WINDINGS = {
    "three_phase_motor.sph": ["PhaseA", "PhaseB:ic=0.5", "PhaseC:tag=3:non-strand", "PhaseD"],
    "dc_machine.spi": ["Coil1", "Coil2", "Coil3", "Coil4", "coil5"],
    "rectifier.spi": [],
    "coupled_inductors.spi": ["Primary"],
}


def tool_report(path, windings):
    command = [TOOL, "--json"]
    for winding in windings:
        command += ["--winding", winding]
    command.append(path)
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if run.returncode not in (0, 1):
        raise AssertionError("%s failed (%d): %s" % (command, run.returncode, run.stderr.decode()))
    return json.loads(run.stdout.decode("utf-8"))


def answers(circuit):
    """The binding's answers in the tool report's terms."""
    return {
        "ok": circuit.ok,
        "error": circuit.error,
        "windings": [{"name": w.name, "found": w.found} for w in circuit.windings],
        "inductors": list(circuit.inductors),
        "sources": [{"name": s.name, "type": s.type} for s in circuit.sources],
        "current_probes": list(circuit.current_probes),
        "voltage_probes": list(circuit.voltage_probes),
    }


@unittest.skipUnless(TOOL, "VRN_IMPORT is not set")
class SameAnswersAsTheTool(unittest.TestCase):
    def assert_same(self, path, windings):
        report = tool_report(path, windings)
        expected = {key: report[key] for key in answers(vrncircuit.import_circuit(path, [])).keys()}
        self.assertEqual(answers(vrncircuit.import_circuit(path, windings)), expected)

    def test_every_example(self):
        examples = sorted(f for f in os.listdir(EXAMPLES) if f.endswith((".spi", ".sph", ".ckt")))
        self.assertTrue(examples)
        for name in examples:
            with self.subTest(example=name):
                path = os.path.join(EXAMPLES, name)
                self.assert_same(path, EXAMPLE_WINDINGS.get(name, []))
                self.assertTrue(vrncircuit.import_circuit(path, EXAMPLE_WINDINGS.get(name, [])).ok)

    def test_failed_imports(self):
        with tempfile.TemporaryDirectory() as folder:
            floating = os.path.join(folder, "floating.spi")
            with open(floating, "w") as f:
                f.write("* one node joined once\nV1 1 0 DC 1\nR1 1 2 10\n.END\n")
            for path in (os.path.join(folder, "missing.spi"), os.path.join(folder, "circuit.txt"), floating):
                with self.subTest(path=os.path.basename(path)):
                    self.assert_same(path, ["PhaseA"])
                    self.assertFalse(vrncircuit.import_circuit(path, ["PhaseA"]).ok)


class Version(unittest.TestCase):
    @unittest.skipUnless(os.environ.get("VRN_VERSION"), "VRN_VERSION is not set")
    def test_package_version_is_the_project_version(self):
        self.assertEqual(vrncircuit.__version__, os.environ["VRN_VERSION"])


class Windings(unittest.TestCase):
    MOTOR = os.path.join(EXAMPLES, "three_phase_motor.sph")

    def test_forms_of_a_winding(self):
        expected = vrncircuit.Winding("PhaseA", 0.5, 7, True)
        for form in (
            "PhaseA:ic=0.5:tag=7:non-strand",
            "PhaseA:non-strand:tag=7:ic=5e-1",
            {"name": "PhaseA", "initial_current": 0.5, "tag": 7, "non_strand": True},
            expected,
        ):
            with self.subTest(form=form):
                self.assertEqual(vrncircuit._winding_of(form), expected)
        self.assertEqual(vrncircuit.parse_winding("PhaseB"), vrncircuit.Winding("PhaseB"))

    def test_malformed_windings(self):
        for form in (
            "",
            ":ic=1",
            "PhaseA:ic=",
            "PhaseA:ic=abc",
            "PhaseA:ic=inf",
            "PhaseA:tag=1.5",
            "PhaseA:tag=2147483648",
            "PhaseA:strand",
            {"tag": 1},
            {"name": "PhaseA", "current": 1},
            "X" * 512,
            "Phase\0A",
        ):
            with self.subTest(form=form):
                with self.assertRaises(ValueError):
                    vrncircuit.import_circuit(self.MOTOR, [form])
        with self.assertRaises(TypeError):
            vrncircuit.import_circuit(self.MOTOR, [42])

    def test_initial_current_is_finite_in_every_form(self):
        # A Winding and a mapping are refused as the text form is, before the library sees them.
        with self.assertRaisesRegex(ValueError, r"^winding 'PhaseA': ic needs a number of amperes, not 'nan'$"):
            vrncircuit.import_circuit(self.MOTOR, ["PhaseA:ic=nan"])
        for value in (float("nan"), float("inf"), float("-inf"), 10**400, "nan", "-inf", "abc"):
            message = r"^winding 'PhaseA': initial_current needs a number of amperes, not '%s'$" % re.escape(str(value))
            forms = [{"name": "PhaseA", "initial_current": value}]
            if not isinstance(value, str):
                forms.append(vrncircuit.Winding("PhaseA", value))
            for form in forms:
                with self.subTest(form=form):
                    with self.assertRaisesRegex(ValueError, message):
                        vrncircuit.import_circuit(self.MOTOR, [form])
        for form in (vrncircuit.Winding("PhaseA", 1e308), {"name": "PhaseA", "initial_current": "-0.5"}):
            with self.subTest(form=form):
                self.assertTrue(vrncircuit.import_circuit(self.MOTOR, [form]).ok)

    def test_found_ignores_case_and_keeps_host_order(self):
        circuit = vrncircuit.import_circuit(self.MOTOR, ["phasec", "Nothing", "PHASEA"])
        self.assertEqual(
            [(w.name, w.found) for w in circuit.windings], [("phasec", True), ("Nothing", False), ("PHASEA", True)]
        )

    def test_path_too_long(self):
        with self.assertRaises(ValueError):
            vrncircuit.import_circuit("x" * 508 + ".spi")


class RecordingLibrary:
    """Passes every call to the real library and notes the arrays handed out and back."""

    def __init__(self, library):
        self.library = library
        self.handed_out = []
        self.handed_back = []

    def __getattr__(self, name):
        function = getattr(self.library, name)

        def call(*args):
            if name in ("ClearMemory", "ClearProbeMemory"):
                self.handed_back += [a._obj.value for a in args if a._obj.value]
            result = function(*args)
            if name in ("GetInductorName", "GetSourceType", "GetCurrentProbe", "GetVoltageProbe"):
                address = ctypes.cast(args[0]._obj, ctypes.c_void_p).value
                if address:
                    self.handed_out.append(address)
            return result

        return call


class Ownership(unittest.TestCase):
    def setUp(self):
        self.real = vrncircuit.load_library()
        self.recording = RecordingLibrary(self.real)
        vrncircuit._library = self.recording

    def tearDown(self):
        vrncircuit._library = self.real

    def test_every_array_goes_back(self):
        vrncircuit.import_circuit(os.path.join(EXAMPLES, "three_phase_motor.sph"), ["PhaseA"])
        self.assertEqual(len(self.recording.handed_out), 4)  # inductors, sources and both probe lists
        self.assertEqual(sorted(self.recording.handed_back), sorted(self.recording.handed_out))

    def test_arrays_go_back_when_reading_them_fails(self):
        original = vrncircuit._names

        def failing(array, count):
            raise RuntimeError("reading failed")

        vrncircuit._names = failing
        try:
            with self.assertRaises(RuntimeError):
                vrncircuit.import_circuit(os.path.join(EXAMPLES, "three_phase_motor.sph"))
        finally:
            vrncircuit._names = original
        self.assertEqual(sorted(self.recording.handed_back), sorted(self.recording.handed_out))
        self.assertTrue(self.recording.handed_out)


class MissingLibrary(unittest.TestCase):
    def test_clear_error_naming_the_places_tried(self):
        environment = dict(os.environ, VRNCIRCUIT_LIBRARY=os.path.join(tempfile.gettempdir(), "no-such-vrncircuit.so"))
        environment.pop("LD_LIBRARY_PATH", None)
        script = (
            "import sys, vrncircuit\n"
            "try:\n"
            "    vrncircuit.import_circuit('x.spi')\n"
            "except vrncircuit.LibraryNotFoundError as e:\n"
            "    print(e)\n"
            "    sys.exit(3)\n"
        )
        run = subprocess.run(
            [sys.executable, "-c", script],
            cwd=os.path.dirname(HERE),
            env=environment,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            check=False,
        )
        self.assertEqual(run.returncode, 3, run.stderr.decode())
        message = run.stdout.decode()
        self.assertIn("the shared library was not found", message)
        self.assertIn("VRNCIRCUIT_LIBRARY", message)
        self.assertIn("no-such-vrncircuit.so (no such file)", message)


if __name__ == "__main__":
    unittest.main()
