"""A minimal build backend: the package is pure Python (plus, optionally, the
shared library placed beside it), so a wheel is a zip of the zds4 folder and
its metadata. It needs nothing from a package index."""

from __future__ import annotations

import base64
import hashlib
import tarfile
import zipfile
from pathlib import Path

NAME = "zds4"
HERE = Path(__file__).resolve().parent


def _version() -> str:
    for line in (HERE / "pyproject.toml").read_text().splitlines():
        if line.startswith("version"):
            return line.split("=", 1)[1].strip().strip('"')
    raise RuntimeError("pyproject.toml has no version")


def _files() -> list[Path]:
    package = HERE / NAME
    if not (package / "_api.py").exists():
        raise RuntimeError("zds4/_api.py is missing: build the project first (cmake --build ...), which writes it")
    return sorted(p for p in package.rglob("*") if p.is_file() and "__pycache__" not in p.parts and p.suffix != ".pyc")


def _metadata(version: str) -> str:
    return (f"Metadata-Version: 2.1\nName: {NAME}\nVersion: {version}\n"
            "Summary: Python access to the ZDS4 laser measuring sensor controller\n"
            "Requires-Python: >=3.8\nProvides-Extra: numpy\nRequires-Dist: numpy; extra == \"numpy\"\n")


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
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
        add(f"{info}/METADATA", _metadata(version).encode())
        add(f"{info}/WHEEL", f"Wheel-Version: 1.0\nGenerator: zds4_build\nRoot-Is-Purelib: {'false' if binary else 'true'}\nTag: {tag}\n".encode())
        records.append(f"{info}/RECORD,,")
        wheel.writestr(f"{info}/RECORD", "\n".join(records) + "\n")
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    version = _version()
    base = f"{NAME}-{version}"
    path = Path(sdist_directory) / f"{base}.tar.gz"
    with tarfile.open(path, "w:gz") as sdist:
        for file in [HERE / "pyproject.toml", HERE / "README.md", HERE / "zds4_build.py", *_files()]:
            sdist.add(file, arcname=f"{base}/{file.relative_to(HERE).as_posix()}")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata(version).encode()
        info.size = len(data)
        import io
        sdist.addfile(info, io.BytesIO(data))
    return path.name
