"""A minimal build backend: a wheel is a zip of the zds4 folder (Python
sources, the generated modules and the shared library the build put beside
them) and its metadata. It needs nothing from a package index. It works on
the package tree the build puts together (BUILD/python/package), not on the
source folder, which lacks the generated modules and the library."""

from __future__ import annotations

import ast
import base64
import hashlib
import re
import tarfile
import zipfile
from pathlib import Path

NAME = "zds4"
HERE = Path(__file__).resolve().parent
# The licence file that pyproject.toml names, and what it is called in one line.
LICENSE = "LICENSE"
LICENSE_NAME = "Proprietary (Korveth ZDS4 software licence; the run-time files may be redistributed, see LICENSE)"


def _value(text: str):
    """A TOML value of the forms pyproject.toml uses: a string, an array of
    strings or inline tables, an inline table of strings."""
    text = text.strip()
    if text.startswith("{"):
        return dict((k.strip(), _value(v)) for k, v in (item.split("=", 1) for item in _split(text[1:-1])))
    if text.startswith("["):
        return [_value(item) for item in _split(text[1:-1])]
    return ast.literal_eval(text)


def _split(text: str) -> list[str]:
    """The items of an array's or table's body, split at top-level commas."""
    items, depth, quoted, current = [], 0, False, ""
    for char in text:
        if char == '"':
            quoted = not quoted
        elif not quoted and char in "[{":
            depth += 1
        elif not quoted and char in "]}":
            depth -= 1
        elif not quoted and depth == 0 and char == ",":
            items.append(current)
            current = ""
            continue
        current += char
    items.append(current)
    return [item for item in items if item.strip()]


def _project() -> dict[str, dict]:
    """The tables of pyproject.toml, the one place the metadata is written
    (beside the version, which the build writes into zds4/_version.py)."""
    tables: dict[str, dict] = {}
    section, pending = "", ""
    for line in (HERE / "pyproject.toml").read_text().splitlines():
        line = line.split(" #")[0].strip() if not line.lstrip().startswith("#") else ""
        if pending:
            pending += " " + line
        elif line.startswith("["):
            section = line.strip("[]")
            tables.setdefault(section, {})
            continue
        elif "=" in line:
            pending = line
        else:
            continue
        value = pending.split("=", 1)[1]
        if value.count("[") + value.count("{") > value.count("]") + value.count("}"):
            continue  # an array that goes on over the next lines
        name = pending.split("=", 1)[0].strip().strip('"')
        tables.setdefault(section, {})[name] = _value(value)
        pending = ""
    return tables


def _version() -> str:
    match = re.search(r'__version__ = "([^"]+)"', (HERE / NAME / "_version.py").read_text())
    if match is None:
        raise RuntimeError("zds4/_version.py names no version")
    return match.group(1)


def _files() -> list[Path]:
    package = HERE / NAME
    missing = [name for name in ("_api.py", "_settings.py", "_version.py") if not (package / name).exists()]
    if missing:
        raise RuntimeError(f"zds4/{missing[0]} is missing: build the project (cmake --build BUILD --target zds4_python) "
                           "and install the package it puts together: pip install BUILD/python/package")
    return sorted(p for p in package.rglob("*") if p.is_file() and "__pycache__" not in p.parts and p.suffix != ".pyc")


def _metadata() -> str:
    project = _project()
    about = project["project"]
    lines = ["Metadata-Version: 2.1", f"Name: {NAME}", f"Version: {_version()}", f"Summary: {about['description']}"]
    lines += [f"Author: {author['name']}" for author in about.get("authors", [])]
    lines += [f"Keywords: {','.join(about['keywords'])}"] if about.get("keywords") else []
    lines += [f"License: {LICENSE_NAME}", f"License-File: {LICENSE}"]
    lines += [f"Classifier: {c}" for c in about.get("classifiers", [])]
    lines.append(f"Requires-Python: {about['requires-python']}")
    for requirement in about.get("dependencies", []):
        lines.append(f"Requires-Dist: {requirement}")
    for extra, requirements in project.get("project.optional-dependencies", {}).items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {r}; extra == "{extra}"' for r in requirements]
    lines.append("Description-Content-Type: text/markdown")
    return "\n".join(lines) + "\n\n" + (HERE / about["readme"]).read_text()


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
        add(f"{info}/METADATA", _metadata().encode())
        add(f"{info}/{LICENSE}", (HERE / LICENSE).read_bytes())
        add(f"{info}/WHEEL", f"Wheel-Version: 1.0\nGenerator: zds4_build\nRoot-Is-Purelib: {'false' if binary else 'true'}\nTag: {tag}\n".encode())
        records.append(f"{info}/RECORD,,")
        wheel.writestr(f"{info}/RECORD", "\n".join(records) + "\n")
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    base = f"{NAME}-{_version()}"
    path = Path(sdist_directory) / f"{base}.tar.gz"
    with tarfile.open(path, "w:gz") as sdist:
        for file in [HERE / "pyproject.toml", HERE / "README.md", HERE / LICENSE, HERE / "zds4_build.py", *_files()]:
            sdist.add(file, arcname=f"{base}/{file.relative_to(HERE).as_posix()}")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata().encode()
        info.size = len(data)
        import io
        sdist.addfile(info, io.BytesIO(data))
    return path.name
