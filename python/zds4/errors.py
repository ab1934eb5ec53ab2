"""Failures of library calls: one exception per kind of failure, each with the
function, the codes and the one-line sentence the zds4 tool prints for the
same failure."""

from __future__ import annotations

import ctypes
import decimal
import math
from typing import Any, Dict, NoReturn, Optional, Tuple, Type

from . import _api

RESULT_CONTROLLER_ERROR = 4
RESULT_INVALID_PARAMETER = 5
RESULT_INVALID_TRANSFER = 6
DRIVER_DEVICE_NOT_FOUND = 2


def result_meaning(result: int) -> str:
    """What a result code means: the library's own codes, else a driver status."""
    text = _api.RESULT_TEXTS.get(result) or _api.DRIVER_STATUS_TEXTS.get(result)
    return text or "unknown driver status"


def controller_meaning(controller: int) -> str:
    """What a controller error code means; -1 is a code that was not hexadecimal."""
    if controller < 0:
        return "code not hexadecimal"
    return _api.CONTROLLER_ERROR_TEXTS.get(controller, "unknown code")


def _failure_case(result: int, controller: int) -> str:
    """The case of FAILURE_TEMPLATES for a result and the controller code of the last-error pair."""
    if result == RESULT_CONTROLLER_ERROR:
        if controller == 0:
            return "port_failed"  # no error reply came
        return "unreadable_controller_code" if controller < 0 else "controller_error"
    if result in _api.RESULT_TEXTS:
        return "library_result"
    return "driver_status" if result in _api.DRIVER_STATUS_TEXTS else "unknown_status"


_TEMPLATES = {row[0]: row[1:] for row in _api.FAILURE_TEMPLATES}


def failure_line(function: str, result: int, controller: int = 0, detail: Optional[str] = None) -> str:
    """The sentence every front end prints for a failed call, for example
    'ZDS4_HeadSetupMode: invalid parameter: 2 is outside the limits 0 to 1 (result 5)'."""
    sentence, source, unknown = _TEMPLATES[_failure_case(result, controller)]
    meaning = ""
    if source is not None:
        table: Dict[int, str] = getattr(_api, source)
        meaning = table.get(controller if source == "CONTROLLER_ERROR_TEXTS" else result, unknown)
    return sentence.format(function=function, meaning=meaning, detail=f": {detail}" if detail else "",
                           result=result, controller=controller)


class Error(OSError):
    """A library call that did not return 0, or a controller that is not there.

    ``function`` is the exported name, ``result`` its result code (a driver
    status for the connection functions), ``controller`` the controller's error
    code from the library's last error (0 without an error reply, -1 when its
    code was not hexadecimal) and ``detail`` what the package could tell about
    a refusal. ``str(error)`` is the one-line sentence.
    """

    def __init__(self, function: str, result: int, controller: int = 0, detail: Optional[str] = None,
                 message: Optional[str] = None):
        self.function = function
        self.result = result
        self.controller = controller
        self.detail = detail
        self.result_meaning = result_meaning(result)
        self.controller_meaning: Optional[str] = None
        if result == RESULT_CONTROLLER_ERROR and controller != 0:
            self.controller_meaning = controller_meaning(controller)
        super().__init__(message or failure_line(function, result, controller, detail))

    def __reduce__(self) -> Tuple[Any, ...]:  # keeps the fields when pickled, e.g. across processes
        return (type(self), (self.function, self.result, self.controller, self.detail, str(self)))


class ControllerError(Error):
    """The controller answered with an error reply; ``controller`` holds its code."""


class InvalidParameterError(Error):
    """The library refused an argument (an index, or a value beyond the limits) before sending."""


class NoReplyError(Error):
    """No reply within the time-out, or one that could not be used (cut, wrong BCC, malformed)."""


class DeviceNotFoundError(Error):
    """No controller with that serial number or index."""


def error_for(function: str, result: int, controller: int = 0, detail: Optional[str] = None) -> Error:
    """The exception of the right kind for a failed call."""
    kind: Type[Error] = Error
    if result == RESULT_CONTROLLER_ERROR and controller != 0:
        kind = ControllerError
    elif result == RESULT_INVALID_PARAMETER:
        kind = InvalidParameterError
    elif result == RESULT_INVALID_TRANSFER:
        kind = NoReplyError
    elif result == DRIVER_DEVICE_NOT_FOUND and function in ("ZDS4_Open", "ZDS4_OpenByIndex"):
        kind = DeviceNotFoundError
    return kind(function, result, controller, detail)


_library: Optional[Any] = None


def bind(library: Any) -> None:
    global _library
    _library = library


def last_controller_error() -> int:
    code = ctypes.c_int32(0)
    if _library is not None:
        _library.ZDS4_GetLastError(ctypes.byref(code))
    return code.value


def raise_failure(function: str, result: int, index: Optional[int] = None, value: Any = None) -> NoReturn:
    """Raises the failure of a setting call, with why a refusal happened when the
    arguments tell (the library says only "invalid parameter")."""
    controller = last_controller_error()
    detail = refusal_detail(function, index, value) if result == RESULT_INVALID_PARAMETER else None
    raise error_for(function, result, controller, detail or None)


def raise_call_failure(function: str, result: int, detail: Optional[str] = None) -> NoReturn:
    raise error_for(function, result, last_controller_error(), detail)


_INDEXED_KINDS = ("IndexedReadWrite", "IndexedRead", "IndexedByValue")


def refusal_detail(function: str, index: Optional[int], value: Any) -> str:
    """Why the library refused a call with "invalid parameter", as far as the arguments tell."""
    _ordinal, engine, kind, target, *_rest = _api.SETTINGS[function]
    if kind in _INDEXED_KINDS and index is not None and index > 1:
        what = "head" if target in "12" else "output"
        return f"{what} {index} does not exist (0 or 1)"
    if value is None:
        return ""
    limits = _api.LIMITS[function]
    if kind == "MemCopy":
        for number, (byte, (low, high, text)) in enumerate(zip(value, limits), start=1):
            if not low <= byte <= high:
                return f"byte {number} ({byte}) outside the limits {text}"
        return ""
    low, high, text = limits[0]
    if engine == "Dual" or low <= value <= high:
        return ""
    shown = _millionths_text(value) if engine == "Real" else str(value)
    return f"{shown} is outside the limits {text}"


def _millionths_text(value: float) -> str:
    """A real value to six decimals, rounded half away from zero as the tool shows it."""
    # Beyond what six decimals of a double show, and inf: the shortest text that reads back, in the
    # scientific form the tool writes too.
    if not abs(value) < 1e12:
        return str(value) if not math.isfinite(value) else format(decimal.Decimal(repr(value)).normalize(), "e")
    scaled = value * 1e6
    millionths = int(scaled)
    if abs(scaled - millionths) >= 0.5:
        millionths += 1 if scaled > 0 else -1
    sign = "-" if millionths < 0 else ""
    whole, fraction = divmod(abs(millionths), 1000000)
    return f"{sign}{whole}.{fraction:06d}"

