"""The shared library, loaded once, with every exported function declared.

The argument and result types come from ``_api.py``, which the build writes from
the library's header, so a declaration here cannot drift from the C one.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
from pathlib import Path
from typing import Any, Optional

from . import _api, _settings
from . import errors as _errors

# Names in _api.py for the C types of the header.
_SCALARS: dict[str, Any] = {
    "uint32": ctypes.c_uint32,
    "int32": ctypes.c_int32,
    "bool": ctypes.c_bool,
    "handle": ctypes.c_void_p,
    "char_p": ctypes.c_char_p,
    "const_char_p": ctypes.c_char_p,
}
_POINTEES: dict[str, Any] = {
    "handle_p": ctypes.c_void_p,
    "uint32_p": ctypes.c_uint32,
    "int32_p": ctypes.c_int32,
    "const_int32_p": ctypes.c_int32,
    "double_p": ctypes.c_double,
    "const_uint8_p": ctypes.c_uint8,
}


def _make_struct(name: str) -> type[ctypes.Structure]:
    _size, alignment, fields = _api.STRUCTS[name]
    attributes: dict[str, Any] = {
        "_fields_": [(field, _SCALARS[kind]) for field, kind, _offset in fields],
    }
    if alignment < ctypes.sizeof(ctypes.c_void_p):
        attributes["_pack_"] = alignment  # the header packs this record
    return type(name, (ctypes.Structure,), attributes)


BufferDataRequest = _make_struct("BufferDataRequest")
LimitDataRequest = _make_struct("LimitDataRequest")
MaintenanceLink = _make_struct("ZDS4_MaintenanceLink")
MaintenanceRequest = _make_struct("ZDS4_MaintenanceRequest")

_RECORDS = {
    "BufferDataRequest_p": BufferDataRequest,
    "LimitDataRequest_p": LimitDataRequest,
    "ZDS4_MaintenanceLink_p": MaintenanceLink,
    "ZDS4_MaintenanceRequest_p": MaintenanceRequest,
}


def ctypes_type(name: str) -> Any:
    """The ctypes type of a C type named in _api.py."""
    if name in _SCALARS:
        return _SCALARS[name]
    if name in _POINTEES:
        return ctypes.POINTER(_POINTEES[name])
    return ctypes.POINTER(_RECORDS[name])


def library_file_name() -> str:
    if sys.platform == "win32":
        return "ZDS4_DLL.dll"
    if sys.platform == "darwin":
        return "libZDS4_DLL.dylib"
    return "libZDS4_DLL.so"


def _candidates() -> list[str]:
    """Where the library is looked for: ZDS4_DLL_PATH alone when it is set (an
    override must not fall back silently to another library), else the copy
    the package carries, then the system's own search."""
    configured = os.environ.get("ZDS4_DLL_PATH")
    if configured:
        path = Path(configured)
        return [str(path / library_file_name()) if path.is_dir() else str(path)]
    found = []
    beside = Path(__file__).resolve().parent / library_file_name()
    if beside.exists():
        found.append(str(beside))
    found.append(ctypes.util.find_library("ZDS4_DLL") or library_file_name())
    return found


def _load(path: str) -> ctypes.CDLL:
    # 32-bit Windows exports are __stdcall; everywhere else there is one convention.
    if sys.platform == "win32" and ctypes.sizeof(ctypes.c_void_p) == 4:
        return ctypes.WinDLL(path)
    return ctypes.CDLL(path)


_library: Optional[ctypes.CDLL] = None


def library() -> ctypes.CDLL:
    """The loaded library with its functions declared; loaded on first use."""
    global _library
    if _library is not None:
        return _library
    errors = []
    for path in _candidates():
        try:
            loaded = _load(path)
        except OSError as error:
            errors.append(f"{path}: {error}")
            continue
        for name, (_ordinal, result, arguments) in _api.PROTOTYPES.items():
            function = getattr(loaded, name)
            function.restype = ctypes_type(result)
            function.argtypes = [ctypes_type(a) for a in arguments]
        _settings.bind(loaded)
        _errors.bind(loaded)
        _library = loaded
        return loaded
    raise OSError("cannot load the ZDS4_DLL library (set ZDS4_DLL_PATH to its file or folder): " + "; ".join(errors))
