"""Circuit import for coupled field-circuit simulation.

A pure-Python binding of the vrncircuit shared library through ctypes::

    import vrncircuit
    circuit = vrncircuit.import_circuit("three_phase_motor.sph",
                                        windings=["PhaseA", "PhaseB", "PhaseC"])
    if circuit.ok:
        print(circuit.inductors, circuit.sources)
    else:
        print(circuit.error)

The library is found, in this order, beside this package (a file named
``libvrncircuit.so.0``, ``libvrncircuit.so``, ``vrncircuit.dll`` or
``libvrncircuit.dylib`` copied into the package folder), at the path in the
environment variable ``VRNCIRCUIT_LIBRARY``, or on the system's library search
path. :class:`LibraryNotFoundError` says where it looked when none loads.
"""

import ctypes
import ctypes.util
import math
import numbers
import os
import sys
import threading
from dataclasses import dataclass
from typing import Any, Iterable, List, Mapping, Optional, Tuple, Union

__version__ = "0.1.0"

__all__ = [
    "Circuit",
    "LibraryNotFoundError",
    "Source",
    "Winding",
    "WindingResult",
    "SOURCE_DC",
    "SOURCE_TIME",
    "SOURCE_POSITION",
    "SOURCE_SPEED",
    "import_circuit",
    "load_library",
    "parse_winding",
]

# Source type codes a source's `type` takes.
SOURCE_DC = 0
SOURCE_TIME = 1
SOURCE_POSITION = 2
SOURCE_SPEED = 3

_TEXT_SIZE = 512  # names, paths and messages: 511 bytes and the terminator
_TEXT_MAX = _TEXT_SIZE - 1

# ---------------------------------------------------------------------------
# The three records the library exchanges, byte for byte as in vrncircuit.h.
# The padding is spelled out so the layout does not depend on how the
# platform aligns a double.


class WindingRecord(ctypes.Structure):
    """One winding of the field model (536 bytes)."""

    _fields_ = [
        ("tag", ctypes.c_int32),
        ("name", ctypes.c_char * _TEXT_SIZE),
        ("found", ctypes.c_uint8),
        ("padding_a", ctypes.c_uint8 * 3),
        ("initial_current", ctypes.c_double),
        ("non_strand", ctypes.c_uint8),
        ("padding_b", ctypes.c_uint8 * 7),
    ]


class SourceTypeRecord(ctypes.Structure):
    """One independent source with a waveform (516 bytes)."""

    _fields_ = [
        ("name", ctypes.c_char * _TEXT_SIZE),
        ("type", ctypes.c_int32),
    ]


class NameEntry(ctypes.Structure):
    """One name (512 bytes); lists of names are contiguous arrays of these."""

    _fields_ = [("name", ctypes.c_char * _TEXT_SIZE)]


def _check_layout() -> None:
    expected = [
        (ctypes.sizeof(WindingRecord), 536),
        (WindingRecord.tag.offset, 0),
        (WindingRecord.name.offset, 4),
        (WindingRecord.found.offset, 516),
        (WindingRecord.initial_current.offset, 520),
        (WindingRecord.non_strand.offset, 528),
        (ctypes.sizeof(SourceTypeRecord), 516),
        (SourceTypeRecord.type.offset, 512),
        (ctypes.sizeof(NameEntry), 512),
    ]
    for actual, wanted in expected:
        if actual != wanted:
            raise ImportError("vrncircuit: the host records do not have their fixed layout on this platform")


_check_layout()

# ---------------------------------------------------------------------------
# Finding and loading the library.


class LibraryNotFoundError(OSError):
    """The vrncircuit shared library could not be loaded from any place searched."""


def _library_file_names() -> Tuple[str, ...]:
    if sys.platform == "win32":
        return ("vrncircuit.dll",)
    if sys.platform == "darwin":
        return ("libvrncircuit.0.dylib", "libvrncircuit.dylib")
    return ("libvrncircuit.so.0", "libvrncircuit.so")


def _declare(library: ctypes.CDLL) -> ctypes.CDLL:
    """Gives the ten functions their argument and result types."""
    names = ctypes.POINTER(ctypes.POINTER(NameEntry))
    sources = ctypes.POINTER(ctypes.POINTER(SourceTypeRecord))
    count = ctypes.POINTER(ctypes.c_int32)
    lists = ctypes.POINTER(ctypes.c_void_p)
    signatures = {
        "InitializeWinding": ([ctypes.POINTER(WindingRecord), ctypes.c_int32], None),
        "InitializeCircuit": ([ctypes.c_char_p, ctypes.c_char_p], ctypes.c_bool),
        "ImportCircuit": ([ctypes.c_char_p, ctypes.c_char_p], ctypes.c_bool),
        "CheckWinding": ([ctypes.POINTER(WindingRecord)], ctypes.c_bool),
        "GetInductorName": ([names, count], None),
        "GetSourceType": ([sources, count], ctypes.c_bool),
        "GetCurrentProbe": ([names, count], None),
        "GetVoltageProbe": ([names, count], None),
        "ClearMemory": ([lists, lists], None),
        "ClearProbeMemory": ([lists, lists], None),
    }
    for name, (arguments, result) in signatures.items():
        function = getattr(library, name)
        function.argtypes = arguments
        function.restype = result
    return library


_library: Optional[ctypes.CDLL] = None
_lock = threading.Lock()  # the library keeps one circuit for the whole process


def load_library() -> ctypes.CDLL:
    """Loads the shared library once and returns it.

    Raises LibraryNotFoundError naming every place searched when none loads.
    """
    global _library
    if _library is not None:
        return _library
    tried: List[str] = []
    candidates: List[str] = []
    here = os.path.dirname(os.path.abspath(__file__))
    candidates += [os.path.join(here, name) for name in _library_file_names()]
    from_environment = os.environ.get("VRNCIRCUIT_LIBRARY")
    if from_environment:
        candidates.append(from_environment)
    # Bare names: the dynamic loader's own search path.
    candidates += list(_library_file_names())
    found = ctypes.util.find_library("vrncircuit")
    if found:
        candidates.append(found)
    for candidate in candidates:
        if os.path.isabs(candidate) and not os.path.exists(candidate):
            tried.append(candidate + " (no such file)")
            continue
        try:
            library = ctypes.CDLL(candidate)
            _library = _declare(library)
            return _library
        except (OSError, AttributeError) as error:
            tried.append("%s (%s)" % (candidate, error))
    raise LibraryNotFoundError(
        "vrncircuit: the shared library was not found. Place it beside the package, "
        "set VRNCIRCUIT_LIBRARY to its path, or install it on the system's library "
        "search path. Tried:\n  " + "\n  ".join(tried)
    )


# ---------------------------------------------------------------------------
# Windings.


@dataclass(frozen=True)
class Winding:
    """A winding of the field model: its name without the leading "L" of its inductor."""

    name: str
    initial_current: float = 0.0
    tag: int = 0
    non_strand: bool = False


def _amperes(name: str, key: str, value: Any) -> float:
    """value as the finite number of amperes the library takes; ValueError otherwise."""
    try:
        current = float(value)
    except (ValueError, OverflowError):
        current = math.nan
    if not math.isfinite(current):
        raise ValueError("winding '%s': %s needs a number of amperes, not '%s'" % (name, key, value))
    return current


def parse_winding(spec: str) -> Winding:
    """Reads the winding text NAME[:ic=AMPS][:tag=N][:non-strand] that vrn-import's --winding takes."""
    name, *parts = spec.split(":")
    if not name:
        raise ValueError("winding '%s' has no name" % spec)
    initial_current = 0.0
    tag = 0
    non_strand = False
    for part in parts:
        if part.startswith("ic="):
            initial_current = _amperes(name, "ic", part[3:])
        elif part.startswith("tag="):
            try:
                tag = int(part[4:], 10)
            except ValueError:
                raise ValueError("winding '%s': tag needs a 32-bit integer, not '%s'" % (name, part[4:])) from None
        elif part == "non-strand":
            non_strand = True
        else:
            raise ValueError(
                "winding '%s': unknown part '%s' (expected ic=AMPS, tag=N or non-strand)" % (name, part)
            )
    return Winding(name, initial_current, tag, non_strand)


WindingLike = Union[str, Winding, Mapping[str, Any]]


def _winding_of(item: WindingLike) -> Winding:
    if isinstance(item, Winding):
        winding = item
        # A number that is not finite is refused as the text form refuses it;
        # a value of another type is left to the record, which refuses it.
        if isinstance(winding.initial_current, numbers.Real):
            _amperes(winding.name, "initial_current", winding.initial_current)
    elif isinstance(item, str):
        winding = parse_winding(item)
    elif isinstance(item, Mapping):
        unknown = set(item) - {"name", "initial_current", "tag", "non_strand"}
        if unknown or "name" not in item:
            raise ValueError(
                "a winding mapping has the keys name, initial_current, tag and non_strand; got %s" % sorted(item)
            )
        winding = Winding(
            str(item["name"]),
            _amperes(str(item["name"]), "initial_current", item.get("initial_current", 0.0)),
            int(item.get("tag", 0)),
            bool(item.get("non_strand", False)),
        )
    else:
        raise TypeError("a winding is a name text, a Winding or a mapping, not %r" % (item,))
    if not winding.name:
        raise ValueError("a winding needs a name")
    if not -(2**31) <= winding.tag < 2**31:
        raise ValueError("winding '%s': tag needs a 32-bit integer, not %d" % (winding.name, winding.tag))
    return winding


# ---------------------------------------------------------------------------
# The result of an import.


@dataclass(frozen=True)
class WindingResult:
    """A declared winding and whether the circuit contains its inductor."""

    name: str
    found: bool


@dataclass(frozen=True)
class Source:
    """An independent source with a waveform; type is SOURCE_TIME, SOURCE_POSITION or SOURCE_SPEED."""

    name: str
    type: int


@dataclass(frozen=True)
class Circuit:
    """What the library answered for one circuit file."""

    path: str
    ok: bool
    error: Optional[str]
    windings: Tuple[WindingResult, ...]
    inductors: Tuple[str, ...]
    sources: Tuple[Source, ...]
    current_probes: Tuple[str, ...]
    voltage_probes: Tuple[str, ...]


def _text(raw: bytes) -> str:
    # Names are bytes of the circuit file; bytes that are not UTF-8 survive as
    # surrogate escapes, so os.fsencode-style round trips give them back.
    return raw.decode("utf-8", "surrogateescape")


def _bytes_of(text: str, what: str) -> bytes:
    data = text.encode("utf-8", "surrogateescape")
    if b"\0" in data:
        raise ValueError("%s contains a NUL character" % what)
    if len(data) > _TEXT_MAX:
        raise ValueError("%s is longer than %d bytes" % (what, _TEXT_MAX))
    return data


def _names(array: Any, count: int) -> Tuple[str, ...]:
    if not array:
        return ()
    return tuple(_text(array[i].name) for i in range(count))


def import_circuit(path: Union[str, "os.PathLike[str]"], windings: Iterable[WindingLike] = ()) -> Circuit:
    """Imports one circuit file (.spi, .sph or .ckt) and returns what the library found.

    windings are the field model's windings in host order, each one of
      - a text "NAME[:ic=AMPS][:tag=N][:non-strand]", as vrn-import's --winding takes it,
      - a Winding, or
      - a mapping with the key "name" and optionally "initial_current", "tag" and "non_strand".
    NAME is the winding's name without the leading "L" of its inductor.

    A failed import is not an exception: the result has ok False and the
    library's message in error. Bad arguments raise ValueError or TypeError;
    a library that cannot be loaded raises LibraryNotFoundError.
    """
    declared = [_winding_of(item) for item in windings]
    path_text = os.fspath(path)
    if isinstance(path_text, bytes):
        path_text = _text(path_text)
    path_bytes = _bytes_of(path_text, "the circuit path")
    records = (WindingRecord * max(len(declared), 1))()  # zero-filled, padding included
    for record, winding in zip(records, declared):
        record.tag = winding.tag
        record.name = _bytes_of(winding.name, "winding name '%s'" % winding.name)
        record.initial_current = winding.initial_current
        record.non_strand = 1 if winding.non_strand else 0

    library = load_library()
    with _lock:
        inductors = ctypes.POINTER(NameEntry)()
        sources = ctypes.POINTER(SourceTypeRecord)()
        current_probes = ctypes.POINTER(NameEntry)()
        voltage_probes = ctypes.POINTER(NameEntry)()
        counts = [ctypes.c_int32(0) for _ in range(4)]
        try:
            library.InitializeWinding(records if declared else None, len(declared))
            error_text = ctypes.create_string_buffer(_TEXT_SIZE)
            ok = bool(library.ImportCircuit(path_bytes, error_text))
            if declared:
                library.CheckWinding(records)
            library.GetInductorName(ctypes.byref(inductors), ctypes.byref(counts[0]))
            library.GetSourceType(ctypes.byref(sources), ctypes.byref(counts[1]))
            library.GetCurrentProbe(ctypes.byref(current_probes), ctypes.byref(counts[2]))
            library.GetVoltageProbe(ctypes.byref(voltage_probes), ctypes.byref(counts[3]))
            circuit = Circuit(
                path=path_text,
                ok=ok,
                error=None if ok else _text(error_text.value),
                windings=tuple(WindingResult(w.name, bool(r.found)) for w, r in zip(declared, records)),
                inductors=_names(inductors, counts[0].value),
                sources=tuple(
                    Source(_text(sources[i].name), int(sources[i].type)) for i in range(counts[1].value)
                )
                if sources
                else (),
                current_probes=_names(current_probes, counts[2].value),
                voltage_probes=_names(voltage_probes, counts[3].value),
            )
        finally:
            # The arrays belong to the library: hand every one back, then the circuit.
            list_a = ctypes.c_void_p(ctypes.cast(inductors, ctypes.c_void_p).value)
            list_b = ctypes.c_void_p(ctypes.cast(sources, ctypes.c_void_p).value)
            library.ClearProbeMemory(ctypes.byref(list_a), ctypes.byref(list_b))
            list_a = ctypes.c_void_p(ctypes.cast(current_probes, ctypes.c_void_p).value)
            list_b = ctypes.c_void_p(ctypes.cast(voltage_probes, ctypes.c_void_p).value)
            library.ClearMemory(ctypes.byref(list_a), ctypes.byref(list_b))
    return circuit
