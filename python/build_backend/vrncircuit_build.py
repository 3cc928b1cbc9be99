"""A build backend for the pure-Python vrncircuit package.

The package is one folder of Python files and needs no compile step, so the
wheel is a zip of that folder and its metadata. Keeping the backend in the
tree lets `pip install ./python` work on a machine without network access
(nothing has to be fetched to build the wheel).
"""

import base64
import hashlib
import io
import os
import tarfile
import zipfile

NAME = "vrncircuit"
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = os.path.join(HERE, NAME)


def _version() -> str:
    # The package states its version once, in __version__.
    with open(os.path.join(PACKAGE, "__init__.py"), encoding="utf-8") as source:
        for line in source:
            if line.startswith("__version__ = "):
                return line.split("=", 1)[1].strip().strip("\"'")
    raise RuntimeError("vrncircuit/__init__.py states no __version__")


VERSION = _version()
DIST_INFO = "%s-%s.dist-info" % (NAME, VERSION)


def _licence() -> str:
    # The project's licence file sits one folder up; an unpacked sdist has its copy.
    own = os.path.join(HERE, "LICENSE")
    return own if os.path.exists(own) else os.path.join(os.path.dirname(HERE), "LICENSE")


def _metadata() -> str:
    with open(os.path.join(HERE, "README.md"), encoding="utf-8") as readme:
        description = readme.read()
    return (
        "Metadata-Version: 2.1\n"
        "Name: %s\n"
        "Version: %s\n"
        "Summary: Circuit import for coupled field-circuit simulation: Python binding of the vrncircuit library\n"
        "License: Apache-2.0\n"
        "Requires-Python: >=3.9\n"
        "Classifier: License :: OSI Approved :: Apache Software License\n"
        "Classifier: Programming Language :: Python :: 3\n"
        "Description-Content-Type: text/markdown\n"
        "\n%s" % (NAME, VERSION, description)
    )


def _package_files():
    """Yields (path in the wheel, file on disk) for the package's files, sorted."""
    for folder, subfolders, files in os.walk(PACKAGE):
        subfolders[:] = sorted(d for d in subfolders if d != "__pycache__")
        for name in sorted(files):
            if name.endswith((".pyc", ".pyo")):
                continue
            path = os.path.join(folder, name)
            yield os.path.relpath(path, HERE).replace(os.sep, "/"), path


def _record_line(path: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d\n" % (path, digest, len(data))


def _write_wheel(wheel_directory: str, entries) -> str:
    file_name = "%s-%s-py3-none-any.whl" % (NAME, VERSION)
    record = ""
    with zipfile.ZipFile(os.path.join(wheel_directory, file_name), "w", zipfile.ZIP_DEFLATED) as wheel:
        for path, data in entries:
            wheel.writestr(path, data)
            record += _record_line(path, data)
        record += "%s/RECORD,,\n" % DIST_INFO
        wheel.writestr("%s/RECORD" % DIST_INFO, record)
    return file_name


def _dist_info_entries():
    yield "%s/METADATA" % DIST_INFO, _metadata().encode("utf-8")
    yield (
        "%s/WHEEL" % DIST_INFO,
        b"Wheel-Version: 1.0\nGenerator: vrncircuit_build\nRoot-Is-Purelib: true\nTag: py3-none-any\n",
    )
    with open(_licence(), "rb") as licence:
        yield "%s/LICENSE" % DIST_INFO, licence.read()


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    def entries():
        for path, source in _package_files():
            with open(source, "rb") as f:
                yield path, f.read()
        yield from _dist_info_entries()

    return _write_wheel(wheel_directory, entries())


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    # A path file puts the source folder itself on the search path.
    def entries():
        yield "%s.pth" % NAME, (HERE + "\n").encode("utf-8")
        yield from _dist_info_entries()

    return _write_wheel(wheel_directory, entries())


def build_sdist(sdist_directory, config_settings=None):
    base = "%s-%s" % (NAME, VERSION)
    file_name = base + ".tar.gz"
    with tarfile.open(os.path.join(sdist_directory, file_name), "w:gz") as sdist:
        for name in ("pyproject.toml", "README.md"):
            sdist.add(os.path.join(HERE, name), arcname="%s/%s" % (base, name))
        sdist.add(_licence(), arcname="%s/LICENSE" % base)
        sdist.add(os.path.join(HERE, "build_backend", "vrncircuit_build.py"),
                  arcname="%s/build_backend/vrncircuit_build.py" % base)
        for path, source in _package_files():
            sdist.add(source, arcname="%s/%s" % (base, path))
        info = tarfile.TarInfo("%s/PKG-INFO" % base)
        data = _metadata().encode("utf-8")
        info.size = len(data)
        sdist.addfile(info, io.BytesIO(data))
    return file_name
