"""One open controller: a method per setting, state and action function (from
the generated _settings module), the measured values, buffering cycles,
buffered points and limit data."""

from __future__ import annotations

import ctypes
import math
import re
import time
from typing import Any, Callable, List, Literal, Optional, Sequence, Tuple, Union, overload

from . import _api, _points
from ._binding import BufferDataRequest, LimitDataRequest, MaintenanceLink, MaintenanceRequest, library
from ._checks import integer, uint32
from ._settings import Settings
from .errors import (ControllerError, Error, InvalidParameterError, RESULT_INVALID_PARAMETER, error_for,
                     raise_call_failure)

READ = 0
WRITE = 1

_TIMEOUTS_OPERATION = 0x54050607  # maintenance T: the driver's read and write time-outs
_FORMS = ("normal", "rapid", "binary")
_BEYOND_STORED_POINTS = 0x07  # the controller error of a range beyond the stored points
_BUFFER_FUNCTIONS = {
    "normal": "ZDS4_GetBufferDataNormal",
    "rapid": "ZDS4_GetBufferDataRapid",
    "binary": "ZDS4_GetBufferBinaryData",
}
_LIMIT_FUNCTIONS = (
    "ZDS4_BufferUpperLimit1Data",
    "ZDS4_BufferUpperLimit2Data",
    "ZDS4_BufferLowerLimit1Data",
    "ZDS4_BufferLowerLimit2Data",
)
Points = Union[List[Optional[float]], Any]  # a list, or a numpy array when asked for

measurement_value = _points.measurement_value
binary_value = _points.binary_value


def snake_case(name: str) -> str:
    """ZDS4_HeadSetupMode -> head_setup_mode, ZDS4_GetLowerLimit1JudgeCount -> get_lower_limit1_judge_count."""
    stem = name[len("ZDS4_"):] if name.startswith("ZDS4_") else name
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", stem).lower()


def _call(name: str, *arguments: Any, detail: Optional[str] = None) -> None:
    result = getattr(library(), name)(*arguments)
    if result != 0:
        raise_call_failure(name, result, detail)


def _check_range(function: str, first: Any, last: Any, lowest: int, highest: int) -> Tuple[int, int]:
    """Points first to last within what the library accepts, checked before a
    buffer for them is allocated (2**28 points would take gigabytes)."""
    first, last = integer(first, "first"), integer(last, "last")
    if not lowest <= first <= last <= highest:
        raise InvalidParameterError(function, RESULT_INVALID_PARAMETER, 0,
                                    f"points {first} to {last} are not a range within {lowest} to {highest}")
    return first, last


def _output(out: Any) -> int:
    number = integer(out, "out")
    if number not in (0, 1):
        raise ValueError(f"out must be 0 (OUT1) or 1 (OUT2), not {number}")
    return number


class Controller(Settings):
    """An open controller, as zds4.open() gives it (the .NET binding's
    Controller). Use it as a context manager, or call close().

    Every one of the library's 110 setting, state and action functions is a
    method named after it in snake case: ``dev.head_setup_mode(head=0)`` reads,
    ``dev.head_setup_mode(head=0, value=1)`` writes and returns the value
    written. ``bcc`` (keyword) overrides the device's BCC setting for one call.
    """

    def __init__(self, handle: int, serial: str = "", *, bcc: bool = False):
        library()  # binds the methods' functions
        self._handle: Optional[int] = handle
        self.serial = serial
        self.bcc = bool(bcc)

    # -- the link -------------------------------------------------------------
    @property
    def handle(self) -> int:
        if self._handle is None:
            raise ValueError("the device is closed")
        return self._handle

    @property
    def closed(self) -> bool:
        return self._handle is None

    def close(self) -> None:
        """Closes the link; closing twice does nothing."""
        if self._handle is not None:
            handle, self._handle = self._handle, None
            _call("ZDS4_Close", handle)

    def __enter__(self) -> "Controller":
        return self

    def __exit__(self, *exc_info: Any) -> None:
        self.close()

    def __repr__(self) -> str:
        state = "closed" if self.closed else f"handle {self._handle}"
        return f"<zds4.Controller {self.serial or '?'} {state}>"

    def _bcc(self, bcc: Optional[bool]) -> bool:
        return self.bcc if bcc is None else bool(bcc)

    def init(self) -> None:
        """Sets the link up again (ZDS4_Init): port settings and time-outs."""
        _call("ZDS4_Init", self.handle)

    def status(self) -> int:
        """The bytes waiting in the driver's receive queue (ZDS4_GetStatus)."""
        value = ctypes.c_uint32(0)
        _call("ZDS4_GetStatus", self.handle, ctypes.byref(value))
        return value.value

    def set_timeouts(self, read_ms: int, write_ms: Optional[int] = None, *, access_code: Optional[str] = None) -> None:
        """The driver's read and write time-outs per byte, in milliseconds as
        the zds4 tool's --timeout (through the maintenance entry)."""
        from . import _maintenance_code
        read = uint32(read_ms, "read_ms")  # -1 would become 49 days
        write = read if write_ms is None else uint32(write_ms, "write_ms")
        request = MaintenanceRequest(_TIMEOUTS_OPERATION, read, write)
        link = MaintenanceLink(self.handle, None)
        _call("ZDS4_Maintenance", _maintenance_code(access_code), ctypes.byref(link), None, None,
              ctypes.byref(request), detail="setting the time-out (is ZDS4_MAINTENANCE_CODE right?)")

    # -- measured values ---------------------------------------------------------
    def measure(self, *, bcc: Optional[bool] = None) -> Tuple[Optional[float], Optional[float]]:
        """The measured values of OUT1 and OUT2 in one exchange; None for an
        output whose text is not a number."""
        record = self.get2_out_measure_value(bcc=bcc).encode("ascii", "replace")
        return measurement_value(record[:11]), measurement_value(record[11:22])

    # -- buffered points --------------------------------------------------------
    @overload
    def read_buffer(self, first: int, last: int, *, form: str = ..., out: int = ..., differences: bool = ...,
                    bcc: Optional[bool] = ..., numpy: Literal[False] = ...) -> List[Optional[float]]: ...

    @overload
    def read_buffer(self, first: int, last: int, *, form: str = ..., out: int = ..., differences: bool = ...,
                    bcc: Optional[bool] = ..., numpy: bool) -> Points: ...

    def read_buffer(self, first: int, last: int, *, form: str = "rapid", out: int = 0,
                    differences: bool = False, bcc: Optional[bool] = None, numpy: bool = False) -> Points:
        """Points ``first`` to ``last`` of an output's buffer, uploaded in the
        given form ("normal", "rapid" or "binary"), as numbers (None, or NaN in
        a numpy array, for a point whose text is not a number). With
        ``differences`` a rapid upload gives each point's change from the one
        before instead of its value. ``numpy=True`` needs numpy (the package's
        ``numpy`` extra) and gives a float64 array."""
        if form not in _FORMS:
            raise ValueError(f"form must be one of {', '.join(_FORMS)}, not {form!r}")
        function = _BUFFER_FUNCTIONS[form]
        _mnemonic, lowest, highest, width = _api.BUFFER_ROWS[form]
        first, last = _check_range(function, first, last, lowest, highest)
        out = _output(out)
        np = _points.numpy_module() if numpy else None
        count = last - first + 1
        data: Any
        if np is not None:
            # Left unfilled: the library writes every byte, and a zero-filled buffer costs a third of the upload.
            data = np.empty(width * count, dtype=np.uint8)
            pointer = data.ctypes.data_as(ctypes.c_char_p)
        else:
            data = ctypes.create_string_buffer(width * count)
            pointer = ctypes.cast(data, ctypes.c_char_p)
        request = BufferDataRequest(first, last, 0, pointer)
        arguments: List[Any] = [self.handle, out, ctypes.byref(request)]
        if form == "rapid":
            arguments.append(ctypes.byref(ctypes.c_int32(1 if differences else 0)))
        detail = f"points {first} to {last} of OUT{out + 1}"
        try:
            _call(function, *arguments, self._bcc(bcc), detail=detail)
        except ControllerError as refused:
            if refused.controller != _BEYOND_STORED_POINTS:
                raise
            # Say how many points there are, as the zds4 tool does.
            try:
                stored = self.get_buffer_final_data_point(out, bcc=bcc)
            except Error:
                raise refused from None
            raise error_for(function, refused.result, refused.controller,
                            f"{detail} asked for, {stored} stored") from None
        if np is not None:
            if form == "binary":
                return _points.binary_array(np, data, count)
            return _points.text_array(np, data, count, width)
        if form == "binary":
            return _points.binary_list(data, count)
        return _points.text_list(data, count, width)

    @overload
    def run_buffering(self, points: int, *, rate: int = ..., cycle: Optional[int] = ..., form: str = ...,
                      out: int = ..., poll_ms: int = ..., max_wait_s: Optional[float] = ...,
                      bcc: Optional[bool] = ..., numpy: Literal[False] = ...,
                      progress: Optional[Callable[[int], None]] = ...) -> List[Optional[float]]: ...

    @overload
    def run_buffering(self, points: int, *, rate: int = ..., cycle: Optional[int] = ..., form: str = ...,
                      out: int = ..., poll_ms: int = ..., max_wait_s: Optional[float] = ...,
                      bcc: Optional[bool] = ..., numpy: bool,
                      progress: Optional[Callable[[int], None]] = ...) -> Points: ...

    def run_buffering(self, points: int, *, rate: int = 0, cycle: Optional[int] = None, form: str = "rapid",
                      out: int = 0, poll_ms: int = 1000, max_wait_s: Optional[float] = None,
                      bcc: Optional[bool] = None, numpy: bool = False,
                      progress: Optional[Callable[[int], None]] = None) -> Points:
        """A whole buffering cycle, as the console's procedure runs it: writes
        the procedure's settings in its order (zds4._api.BUFFERING_PROCEDURE),
        with the given ``rate`` and ``points`` and the event condition on
        output ``out``, with ``cycle`` also the sampling cycle; starts
        buffering, reads the buffer state every ``poll_ms`` milliseconds until
        it reads full (3), stops buffering and uploads every stored point in
        ``form``. ``max_wait_s`` (seconds, as the zds4 tool's --max-wait) stops
        buffering and raises TimeoutError when the state has not read full by
        then; ``progress`` is called with each state read. Whatever ends the
        wait early (KeyboardInterrupt too) stops buffering first.
        """
        if form not in _FORMS:
            raise ValueError(f"form must be one of {', '.join(_FORMS)}, not {form!r}")
        out = _output(out)
        interval = uint32(poll_ms, "poll_ms") / 1000
        if cycle is not None:
            self.cmn_sampling_cycle(cycle, bcc=bcc)
        # The procedure's own writes in its order; rate and points are the caller's.
        chosen = {"ZDS4_BufferingRate": rate, "ZDS4_BufferStoreNum": points}
        *settings, start = _api.BUFFERING_PROCEDURE
        for function, indexed, value in settings:
            method = getattr(self, snake_case(function))
            value = chosen.get(function, value)
            if indexed:
                method(out, value, bcc=bcc)
            else:
                method(value, bcc=bcc)
        switch = getattr(self, snake_case(start[0]))  # starts with the row's value, stops with the stop value
        switch(start[2], bcc=bcc)
        started = time.monotonic()
        try:
            while True:
                time.sleep(interval)
                state = self.get_buffer_state(out, bcc=bcc)
                if progress:
                    progress(state)
                if state == _api.BUFFER_FULL_STATE:
                    break
                if max_wait_s is not None and time.monotonic() - started > max_wait_s:
                    raise TimeoutError(f"buffering did not finish within {max_wait_s} s (state {state})")
        except BaseException:
            # Ctrl-C (KeyboardInterrupt), a time-out or a failed poll: the controller must not go on buffering.
            try:
                switch(_api.BUFFERING_STOP_VALUE, bcc=bcc)
            except Error:
                pass  # the first failure is the one to report
            raise
        switch(_api.BUFFERING_STOP_VALUE, bcc=bcc)
        final = self.get_buffer_final_data_point(out, bcc=bcc)
        return self.read_buffer(_api.PROCEDURE_FIRST_POINT, final, form=form, out=out, bcc=bcc, numpy=numpy)

    # -- limit data ---------------------------------------------------------------
    def limit_data(self, set_number: int, first: int, last: int, *, bcc: Optional[bool] = None) -> List[Optional[float]]:
        """Points ``first`` to ``last`` of limit-data set 0 to 3 (upper limit 1,
        upper limit 2, lower limit 1, lower limit 2)."""
        function, lowest, highest = _limit_row(set_number)
        first, last = _check_range(function, first, last, lowest, highest)
        count = last - first + 1
        data = ctypes.create_string_buffer(11 * count)
        request = LimitDataRequest(first, last, ctypes.cast(data, ctypes.c_char_p))
        _call(function, self.handle, READ, ctypes.byref(request), self._bcc(bcc), detail=f"points {first} to {last}")
        return _points.text_list(data, count, 11)

    def write_limit_data(self, set_number: int, first: int, values: Sequence[float], *,
                         bcc: Optional[bool] = None) -> None:
        """Writes ``values`` into limit-data set 0 to 3 from point ``first`` on."""
        function, lowest, highest = _limit_row(set_number)
        first, last = _check_range(function, first, integer(first, "first") + len(values) - 1, lowest, highest)
        texts = b"".join(_measurement_text(v) for v in values)
        data = ctypes.create_string_buffer(texts, len(texts))
        request = LimitDataRequest(first, last, ctypes.cast(data, ctypes.c_char_p))
        _call(function, self.handle, WRITE, ctypes.byref(request), self._bcc(bcc), detail=f"points {first} to {last}")


def _limit_row(set_number: Any) -> Tuple[str, int, int]:
    set_number = integer(set_number, "set_number")
    if not 0 <= set_number < len(_LIMIT_FUNCTIONS):
        raise ValueError(f"limit-data set must be 0 to 3, not {set_number}")
    _read, _write, lowest, highest = _api.LIMIT_ROWS[set_number]
    return _LIMIT_FUNCTIONS[set_number], lowest, highest


def _measurement_text(value: float) -> bytes:
    if isinstance(value, (bool, str, bytes)) or not hasattr(type(value), "__float__"):
        raise TypeError(f"a limit value must be a number, not {type(value).__name__}")
    text = f"{float(value):+011.6f}".encode("ascii")
    # NaN and infinity fit the width ("+0000000nan") but are no measurement text.
    if len(text) != 11 or not math.isfinite(value):
        raise ValueError(f"{value} does not fit a measurement text (-999.999999 to +999.999999)")
    return text


# The name of the class before it took the .NET binding's: code written against it keeps working.
Device = Controller
