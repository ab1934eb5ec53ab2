"""Python access to the ZDS4 laser measuring sensor controller, through the
ZDS4_DLL shared library.

    import zds4
    for index, serial in zds4.devices():
        print(index, serial)
    with zds4.open() as dev:                  # device 0; or open(serial="A1234567")
        mode = dev.head_setup_mode(head=0)    # read
        dev.head_setup_mode(head=0, value=1)  # write
        out1, out2 = dev.measure()
        points = dev.run_buffering(points=1000)

Failures raise zds4.Error, which carries the function name, the result code,
the controller's error code and what they mean.
"""

from __future__ import annotations

import ctypes
import os
from typing import List, NamedTuple, Optional

from . import _api
from ._binding import library
from .device import Device, _call, binary_value, measurement_value, snake_case
from .errors import Error, controller_meaning, result_meaning

__all__ = [
    "DeviceInfo", "Device", "Error", "devices", "open", "library_version",
    "result_meaning", "controller_meaning", "measurement_value", "binary_value", "snake_case",
]

_VERSION_OPERATION = 0x56010203  # maintenance V: the library file's version


class DeviceInfo(NamedTuple):
    index: int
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
        _call("ZDS4_GetSerialNumber", index, buffer)
        found.append(DeviceInfo(index, buffer.value.decode("ascii", "replace")))
    return found


def open(serial: Optional[str] = None, index: int = 0, *, bcc: bool = False,
         timeout: Optional[float] = None) -> Device:
    """Opens a controller by serial number, or by its index in devices().

    ``bcc`` is the device's default for every call (each method also takes
    ``bcc=``); ``timeout`` sets the driver's read and write time-outs in seconds
    (the library opens with 10 s per byte)."""
    handle = ctypes.c_void_p(None)
    if serial is not None:
        buffer = ctypes.create_string_buffer(serial.encode("ascii"), 257)
        _call("ZDS4_Open", ctypes.byref(handle), buffer)
    else:
        _call("ZDS4_OpenByIndex", index, ctypes.byref(handle))
        serial_buffer = ctypes.create_string_buffer(257)
        if library().ZDS4_GetSerialNumber(index, serial_buffer) == 0:
            serial = serial_buffer.value.decode("ascii", "replace")
    device = Device(handle.value or 0, serial or "", bcc=bcc)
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
