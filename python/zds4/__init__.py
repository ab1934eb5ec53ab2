"""Python access to the ZDS4 laser measuring sensor controller, through the
ZDS4_DLL shared library.

    import zds4
    for index, serial in zds4.devices():
        print(index, serial)
    with zds4.open() as dev:                  # a zds4.Controller: device 0; or open(serial="A1234567")
        mode = dev.head_setup_mode(head=0)    # read
        dev.head_setup_mode(head=0, value=1)  # write
        out1, out2 = dev.measure()
        points = dev.run_buffering(points=1000)

Failures raise zds4.Error (an OSError), or one of its kinds: ControllerError,
InvalidParameterError, NoReplyError, DeviceNotFoundError. Each carries the
function name, the result code, the controller's error code and the one-line
sentence the zds4 tool prints for the same failure.
"""

from __future__ import annotations

import ctypes
import os
import sys
from typing import List, NamedTuple, Optional

from . import _api
from ._version import __version__
from ._binding import library
from ._checks import uint32
from .device import Controller, Device, _call, binary_value, measurement_value, snake_case
from .errors import (ControllerError, DeviceNotFoundError, Error, InvalidParameterError, NoReplyError,
                     controller_meaning, failure_line, raise_call_failure, result_meaning)

__all__ = [
    "__version__", "DeviceInfo", "Controller", "Device", "Error", "ControllerError", "InvalidParameterError",
    "NoReplyError",
    "DeviceNotFoundError", "devices", "open", "library_version", "result_meaning", "controller_meaning",
    "failure_line", "measurement_value", "binary_value", "snake_case",
]

_VERSION_OPERATION = 0x56010203  # maintenance V: the library file's version


class DeviceInfo(NamedTuple):
    index: int  # type: ignore[assignment]  # the field shadows tuple.index(), as the name users know it by
    serial: str


def _maintenance_code(access_code: Optional[str] = None) -> int:
    """The maintenance access code as the library takes it: four letters, the
    first in the most significant byte. ZDS4_MAINTENANCE_CODE overrides the
    library's built-in setting, as it does for the library."""
    code = access_code or os.environ.get("ZDS4_MAINTENANCE_CODE") or _api.MAINTENANCE_CODE
    raw = code.encode("ascii")
    if len(raw) != 4:
        raise ValueError("a maintenance access code is four ASCII letters")
    return int.from_bytes(raw, "big")


def devices() -> List[DeviceInfo]:
    """The controllers the library lists, in its order: (index, serial number)."""
    count = ctypes.c_uint32(0)
    _call("ZDS4_GetCount", ctypes.byref(count))
    found = []
    for index in range(count.value):
        buffer = ctypes.create_string_buffer(257)
        _call("ZDS4_GetSerialNumber", index, buffer, detail=f"device {index}")
        found.append(DeviceInfo(index, buffer.value.decode("ascii", "replace")))
    return found


def _setting(name: str) -> str:
    value = os.environ.get(name)
    return _api.NOT_SET if value is None else f'"{value}"'


def _adapters() -> str:
    """The FTDI adapters the kernel's driver has bound, as the library looks for them."""
    if sys.platform == "win32":
        return _api.ADAPTERS_WINDOWS.format(count=_api.NO_ADAPTER)
    try:
        count = sum(1 for name in os.listdir("/sys/bus/usb-serial/drivers/ftdi_sio") if name.startswith("ttyUSB"))
    except OSError:
        count = 0
    return _api.ADAPTERS_POSIX.format(count=count or _api.NO_ADAPTER)


def _no_controller_hint() -> str:
    """What was looked at and what to try, as every front end says it when it finds no controller."""
    return _api.NO_CONTROLLER_HINT.format(adapters=_adapters(), ports=_setting("ZDS4_PORTS"),
                                          simulator=_setting("ZDS4_SIMULATOR"))


def _known(found: List[DeviceInfo]) -> str:
    if not found:
        return _no_controller_hint()
    return f"{len(found)} found: " + " ".join(d.serial for d in found)


def _opened(function: str, handle: ctypes.c_void_p, detail: str, *arguments: object) -> None:
    result = getattr(library(), function)(*arguments)
    if result != 0:
        # A port set-up that failed leaves the device open: it is ours to close.
        if handle.value:
            library().ZDS4_Close(handle)
        raise_call_failure(function, result, detail)


def open(serial: Optional[str] = None, index: int = 0, *, bcc: bool = False,
         timeout_ms: Optional[int] = None) -> Controller:
    """Opens a controller by serial number, or by its index in devices().

    ``bcc`` is the device's default for every call (each method also takes
    ``bcc=``); ``timeout_ms`` sets the driver's read and write time-outs per
    byte in milliseconds, as the zds4 tool's --timeout (the library opens with
    10 s). A controller that is not listed raises DeviceNotFoundError; with
    none listed at all, its message says where the library looked and what to
    try."""
    if serial is not None and not isinstance(serial, str):
        raise TypeError(f"serial must be a str, not {type(serial).__name__}")
    # An index that does not fit 32 bits must not wrap onto another controller.
    index = uint32(index, "index")
    timeout = None if timeout_ms is None else uint32(timeout_ms, "timeout_ms")
    found = devices()
    handle = ctypes.c_void_p(None)
    if serial is not None:
        if serial not in (d.serial for d in found):
            raise DeviceNotFoundError("ZDS4_Open", 2, 0, None,
                                      f"no controller with serial number {serial} ({_known(found)})")
        buffer = ctypes.create_string_buffer(serial.encode("ascii", "replace"), 257)
        _opened("ZDS4_Open", handle, serial, ctypes.byref(handle), buffer)
    else:
        if index >= len(found):
            raise DeviceNotFoundError("ZDS4_OpenByIndex", 2, 0, None,
                                      f"no controller at index {index} ({_known(found)})")
        serial = found[index].serial
        _opened("ZDS4_OpenByIndex", handle, f"index {index}", index, ctypes.byref(handle))
    device = Controller(handle.value or 0, serial, bcc=bcc)
    if timeout is not None:
        try:
            device.set_timeouts(timeout)
        except BaseException:
            device.close()
            raise
    return device


def library_version() -> str:
    """The library file's version, as the library reads it from its own file."""
    from ._binding import MaintenanceRequest
    request = MaintenanceRequest(_VERSION_OPERATION, 0, 0)
    _call("ZDS4_Maintenance", _maintenance_code(), None, None, None, ctypes.byref(request))
    high, low = request.Value1, request.Value2
    return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"


def __dir__() -> List[str]:
    # The public names only: not the modules and helpers imported to build them.
    return sorted(__all__)
