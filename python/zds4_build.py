"""A minimal build backend: a wheel is a zip of the zds4 folder (Python
sources, the generated modules and the shared library the build put beside
them) and its metadata. It needs nothing from a package index. It works on
the package tree the build puts together (BUILD/python/package), not on the
source folder, which lacks the generated modules and the library."""

from __future__ import annotations

import base64
import hashlib
import tarfile
import zipfile
from pathlib import Path

NAME = "zds4"
HERE = Path(__file__).resolve().parent


def _project() -> tuple[str, dict[str, list[str]]]:
    """The version and the optional dependencies (extras) of pyproject.toml, the one place they are written."""
    version = None
    extras: dict[str, list[str]] = {}
    section = ""
    for line in (HERE / "pyproject.toml").read_text().splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line and section == "project" and line.split("=", 1)[0].strip() == "version":
            version = line.split("=", 1)[1].strip().strip('"')
        elif "=" in line and section == "project.optional-dependencies":
            name, requirements = (part.strip() for part in line.split("=", 1))
            extras[name.strip('"')] = [r.strip().strip('"') for r in requirements.strip("[]").split(",") if r.strip()]
    if version is None:
        raise RuntimeError("pyproject.toml has no version")
    return version, extras


def _files() -> list[Path]:
    package = HERE / NAME
    missing = [name for name in ("_api.py", "_settings.py") if not (package / name).exists()]
    if missing:
        raise RuntimeError(f"zds4/{missing[0]} is missing: build the project (cmake --build BUILD --target zds4_python) "
                           "and install the package it puts together: pip install BUILD/python/package")
    return sorted(p for p in package.rglob("*") if p.is_file() and "__pycache__" not in p.parts and p.suffix != ".pyc")


def _metadata(version: str, extras: dict[str, list[str]]) -> str:
    lines = ["Metadata-Version: 2.1", f"Name: {NAME}", f"Version: {version}",
             "Summary: Python access to the ZDS4 laser measuring sensor controller", "Requires-Python: >=3.8"]
    for extra, requirements in extras.items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {r}; extra == "{extra}"' for r in requirements]
    return "\n".join(lines) + "\n"


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version, extras = _project()
    # A bundled library makes the wheel specific to its platform.
    binary = any(p.suffix in (".so", ".dll", ".dylib") for p in _files())
    tag = "py3-none-any"
    if binary:
        import sysconfig
        tag = "py3-none-" + sysconfig.get_platform().replace("-", "_").replace(".", "_")
    wheel_name = f"{NAME}-{version}-{tag}.whl"
    info = f"{NAME}-{version}.dist-info"
    records = []
    path = Path(wheel_directory) / wheel_name
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as wheel:
        def add(name: str, data: bytes) -> None:
            wheel.writestr(name, data)
            records.append(_record_line(name, data))
        for file in _files():
            add(file.relative_to(HERE).as_posix(), file.read_bytes())
        add(f"{info}/METADATA", _metadata(version, extras).encode())
        add(f"{info}/WHEEL", f"Wheel-Version: 1.0\nGenerator: zds4_build\nRoot-Is-Purelib: {'false' if binary else 'true'}\nTag: {tag}\n".encode())
        records.append(f"{info}/RECORD,,")
        wheel.writestr(f"{info}/RECORD", "\n".join(records) + "\n")
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    version, extras = _project()
    base = f"{NAME}-{version}"
    path = Path(sdist_directory) / f"{base}.tar.gz"
    with tarfile.open(path, "w:gz") as sdist:
        for file in [HERE / "pyproject.toml", HERE / "README.md", HERE / "zds4_build.py", *_files()]:
            sdist.add(file, arcname=f"{base}/{file.relative_to(HERE).as_posix()}")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata(version, extras).encode()
        info.size = len(data)
        import io
        sdist.addfile(info, io.BytesIO(data))
    return path.name
