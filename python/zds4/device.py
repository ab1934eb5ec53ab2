"""One open controller: a method per setting, state and action function, the
measured values, buffering cycles, buffered points and limit data."""

from __future__ import annotations

import ctypes
import inspect
import math
import re
import time
from typing import Any, Callable, List, Optional, Sequence, Tuple, Union

from . import _api
from ._binding import BufferDataRequest, LimitDataRequest, MaintenanceLink, MaintenanceRequest, library
from .errors import Error

READ = 0
WRITE = 1

_TIMEOUTS_OPERATION = 0x54050607  # maintenance T: the driver's read and write time-outs
_MEASUREMENT_TEXT = re.compile(rb"[+-][0-9]{3,4}\.[0-9]{6}")
_FORMS = ("normal", "rapid", "binary")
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


def snake_case(name: str) -> str:
    """ZDS4_HeadSetupMode -> head_setup_mode, ZDS4_GetLowerLimit1JudgeCount -> get_lower_limit1_judge_count."""
    stem = name[len("ZDS4_"):] if name.startswith("ZDS4_") else name
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", stem).lower()


def measurement_value(text: bytes) -> Optional[float]:
    """A measurement text (+123.456789, or +0123.456789 in rapid form) as a
    number; None for any other text, such as an alarm."""
    return float(text) if _MEASUREMENT_TEXT.fullmatch(text) else None


def binary_value(four: bytes) -> float:
    """Four bytes of a binary point, most significant first, in millionths."""
    # Division rounds once, so this is the very number the text form of the point reads as.
    return int.from_bytes(four, "big", signed=True) / 1000000


def _call(name: str, *arguments: Any) -> None:
    result = getattr(library(), name)(*arguments)
    if result != 0:
        controller = ctypes.c_int32(0)
        library().ZDS4_GetLastError(ctypes.byref(controller))
        raise Error(name, result, controller.value)


def _value_type(name: str) -> Any:
    """The ctypes type of the value a setting function passes by address."""
    kinds = {"uint32_p": ctypes.c_uint32, "int32_p": ctypes.c_int32, "double_p": ctypes.c_double}
    for argument in _api.PROTOTYPES[name][2]:
        if argument in kinds:
            return kinds[argument]
    return ctypes.c_uint32


def _describe(name: str) -> str:
    ordinal, engine, kind, target, read, write, minimum, maximum, _three = _api.SETTINGS[name]
    lines = [f"{name} (ordinal {ordinal}, {engine.lower()} setting, target {target}).", ""]
    # The header's summary and description; its argument lines speak of the C arguments.
    prose = []
    for line in _api.DOCS.get(name, "").splitlines():
        if line.startswith(("@", "\\")):
            break
        prose.append(line)
    while prose and not prose[-1]:
        prose.pop()
    if prose:
        lines += prose + [""]
    if kind == "MemCopy":
        # Three values, each with its own row; the header states their limits (a test holds them to the tables).
        ranges = [r.replace(",", " to ") for r in re.findall(r"\\limits\{([^}]*)\}", _api.DOCS.get(name, ""))]
        lines.append("Limits " + ", ".join(f"{what} {r}" for what, r in zip(("source", "destination", "command"), ranges))
                     + ".")
    elif kind != "DualRead":
        directions = ", ".join(f"{what} {m}" for what, m in (("read", read), ("write", write)) if m)
        lines.append(f"Limits {minimum} to {maximum}; {directions}.")
    lines.append("Raises zds4.Error when the library returns anything but 0.")
    return "\n".join(lines)


def _setting_method(name: str) -> Callable[..., Any]:
    """The method of one of the 110 setting, state and action functions."""
    _ordinal, engine, kind, target, _read, _write, _minimum, _maximum, _three = _api.SETTINGS[name]
    ctype = _value_type(name)
    python_type: Any = float if engine == "Real" else int
    index_name = "head" if target in "12" else "out"

    def value_of(device: "Device", index: Optional[int], io: int, value: Optional[Union[int, float]], bcc):
        if index is not None:
            _check_fits(ctypes.c_uint32, index, index_name)
        if value is not None:
            _check_fits(ctype, value, "value")
        variable = ctype(0 if value is None else value)
        head = () if index is None else (index,)
        direction = () if kind in ("IndexedRead", "UncheckedRead", "FixedWrite") else (io,)
        _call(name, device.handle, *head, *direction, ctypes.byref(variable), device._bcc(bcc))
        return python_type(variable.value)

    Parameter = inspect.Parameter
    this = Parameter("self", Parameter.POSITIONAL_OR_KEYWORD)
    bcc = Parameter("bcc", Parameter.KEYWORD_ONLY, default=None, annotation=Optional[bool])
    index = Parameter(index_name, Parameter.POSITIONAL_OR_KEYWORD, annotation=int)
    optional_value = Parameter("value", Parameter.POSITIONAL_OR_KEYWORD, default=None,
                               annotation=Optional[python_type])
    value = Parameter("value", Parameter.POSITIONAL_OR_KEYWORD, annotation=python_type)

    if kind == "IndexedReadWrite":
        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            io = READ if a.get("value") is None else WRITE
            return value_of(self, a[index_name], io, a.get("value"), a.get("bcc"))
        parameters, returns = [this, index, optional_value, bcc], python_type
    elif kind in ("IndexedRead", "UncheckedRead"):
        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            return value_of(self, a[index_name], READ, None, a.get("bcc"))
        parameters, returns = [this, index, bcc], python_type
    elif kind == "IndexedByValue":
        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            _check_fits(ctypes.c_uint32, a[index_name], index_name)
            _check_fits(ctypes.c_uint32, a["value"], "value")
            _call(name, self.handle, a[index_name], WRITE, a["value"], self._bcc(a.get("bcc")))
        parameters, returns = [this, index, value, bcc], None
    elif kind == "FixedReadWrite":
        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            io = READ if a.get("value") is None else WRITE
            return value_of(self, None, io, a.get("value"), a.get("bcc"))
        parameters, returns = [this, optional_value, bcc], python_type
    elif kind == "FixedWrite":
        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            return value_of(self, None, WRITE, a["value"], a.get("bcc"))
        parameters, returns = [this, value, bcc], python_type
    elif kind == "DualRead":
        length = _api.RECORD_LENGTHS[name]

        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            record = ctypes.create_string_buffer(length)
            _call(name, self.handle, record, self._bcc(a.get("bcc")))
            return record.raw[:length].decode("ascii", "replace")
        parameters, returns = [this, bcc], str
    elif kind == "MemCopy":
        source = Parameter("source", Parameter.POSITIONAL_OR_KEYWORD, annotation=int)
        destination = Parameter("destination", Parameter.POSITIONAL_OR_KEYWORD, annotation=int)
        command = Parameter("command", Parameter.POSITIONAL_OR_KEYWORD, default=1, annotation=int)

        def method(self, *args, **kwargs):
            a = signature.bind(self, *args, **kwargs).arguments
            values = (a["source"], a["destination"], a.get("command", 1))
            for what, byte in zip(("source", "destination", "command"), values):
                _check_fits(ctypes.c_uint8, byte, what)  # a ctypes byte keeps only the low 8 bits
            request = (ctypes.c_uint8 * 3)(*values)
            _call(name, self.handle, request, self._bcc(a.get("bcc")))
        parameters, returns = [this, source, destination, command, bcc], None
    else:
        raise AssertionError(f"{name}: kind {kind} has no method")

    signature = inspect.Signature(parameters, return_annotation=returns)
    method.__signature__ = signature  # type: ignore[attr-defined]
    method.__annotations__ = {p.name: p.annotation for p in parameters if p.annotation is not Parameter.empty}
    method.__annotations__["return"] = returns
    method.__name__ = method.__qualname__ = snake_case(name)
    method.__doc__ = _describe(name)
    return method


class Device:
    """An open controller. Use it as a context manager, or call close().

    Every one of the library's 110 setting, state and action functions is a
    method named after it in snake case: ``dev.head_setup_mode(head=0)`` reads,
    ``dev.head_setup_mode(head=0, value=1)`` writes and returns the value
    written. ``bcc`` (keyword) overrides the device's BCC setting for one call.
    """

    def __init__(self, handle: int, serial: str = "", *, bcc: bool = False):
        self._handle: Optional[int] = handle
        self.serial = serial
        self.bcc = bcc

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

    def __enter__(self) -> "Device":
        return self

    def __exit__(self, *exc_info: Any) -> None:
        self.close()

    def __repr__(self) -> str:
        state = "closed" if self.closed else f"handle {self._handle}"
        return f"<zds4.Device {self.serial or '?'} {state}>"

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

    def set_timeouts(self, read: float, write: Optional[float] = None, *, access_code: Optional[str] = None) -> None:
        """The driver's read and write time-outs, in seconds (the maintenance entry)."""
        from . import _maintenance_code
        milliseconds = [round(seconds * 1000) for seconds in (read, read if write is None else write)]
        for what, ms in zip(("read time-out in ms", "write time-out in ms"), milliseconds):
            _check_fits(ctypes.c_uint32, ms, what)  # -1 s would become 49 days
        request = MaintenanceRequest(_TIMEOUTS_OPERATION, *milliseconds)
        link = MaintenanceLink(self.handle, None)
        _call("ZDS4_Maintenance", _maintenance_code(access_code), ctypes.byref(link), None, None,
              ctypes.byref(request))

    # -- measured values ---------------------------------------------------------
    def measure(self, *, bcc: Optional[bool] = None) -> Tuple[Optional[float], Optional[float]]:
        """The measured values of OUT1 and OUT2 in one exchange; None for an
        output whose text is not a number."""
        record = self.get2_out_measure_value(bcc=bcc).encode("ascii", "replace")  # type: ignore[attr-defined]
        return measurement_value(record[:11]), measurement_value(record[11:22])

    # -- buffered points --------------------------------------------------------
    def read_buffer(self, first: int, last: int, *, form: str = "rapid", out: int = 0,
                    differences: bool = False, bcc: Optional[bool] = None, numpy: bool = False) -> Points:
        """Points ``first`` to ``last`` of an output's buffer, uploaded in the
        given form ("normal", "rapid" or "binary"), as numbers (None, or NaN in
        a numpy array, for a point whose text is not a number). With
        ``differences`` a rapid upload gives each point's change from the one
        before instead of its value."""
        if form not in _FORMS:
            raise ValueError(f"form must be one of {', '.join(_FORMS)}, not {form!r}")
        width = _api.BUFFER_ROWS[form][3]
        count = max(0, last - first + 1)
        data = ctypes.create_string_buffer(max(1, width * count))
        request = BufferDataRequest(first, last, 0, ctypes.cast(data, ctypes.c_char_p))
        arguments: list = [self.handle, out, ctypes.byref(request)]
        if form == "rapid":
            arguments.append(ctypes.byref(ctypes.c_int32(1 if differences else 0)))
        _call(_BUFFER_FUNCTIONS[form], *arguments, self._bcc(bcc))
        raw = data.raw
        if form == "binary":
            values: List[Optional[float]] = [binary_value(raw[i:i + 4]) for i in range(0, 4 * count, 4)]
        else:
            values = [measurement_value(raw[i:i + width]) for i in range(0, width * count, width)]
        return _as_array(values) if numpy else values

    def run_buffering(self, points: int, *, rate: int = 0, cycle: Optional[int] = None, form: str = "rapid",
                      out: int = 0, poll_interval: float = 1.0, timeout: Optional[float] = None,
                      bcc: Optional[bool] = None, numpy: bool = False,
                      progress: Optional[Callable[[int], None]] = None) -> Points:
        """A whole buffering cycle, as the console's procedure runs it: sets
        buffering up (mode 0, type 1, the given rate, ``points`` points, one
        sample per trigger, no self stop, event condition 0 on OUT1, trigger
        delay 0, trigger point 1), with ``cycle`` also the sampling cycle,
        starts it, polls the buffer state every ``poll_interval`` seconds until
        it reads 3, stops buffering and uploads every stored point in ``form``.
        ``timeout`` (seconds) stops buffering and raises TimeoutError when the
        state has not read 3 by then; ``progress`` is called with each state read.
        Whatever ends the wait early (KeyboardInterrupt too) stops buffering first.
        """
        if form not in _FORMS:
            raise ValueError(f"form must be one of {', '.join(_FORMS)}, not {form!r}")
        s: Any = self
        if cycle is not None:
            s.cmn_sampling_cycle(cycle, bcc=bcc)
        s.buffering_mode(0, bcc=bcc)
        s.buffering_type(1, bcc=bcc)
        s.buffering_rate(rate, bcc=bcc)
        s.buffer_store_num(points, bcc=bcc)
        s.buffer_sample_trigger_store_num(1, bcc=bcc)
        s.buffer_self_stop(0, bcc=bcc)
        s.buffer_event_condition(out, 0, bcc=bcc)
        s.buffer_trigger_delay(0, bcc=bcc)
        s.buffer_trigger_point(1, bcc=bcc)
        s.exec_buffering(1, bcc=bcc)
        started = time.monotonic()
        try:
            while True:
                time.sleep(poll_interval)
                state = s.get_buffer_state(out, bcc=bcc)
                if progress:
                    progress(state)
                if state == 3:
                    break
                if timeout is not None and time.monotonic() - started > timeout:
                    raise TimeoutError(f"buffering did not finish within {timeout} s (state {state})")
        except BaseException:
            # Ctrl-C (KeyboardInterrupt), a time-out or a failed poll: the controller must not go on buffering.
            try:
                s.exec_buffering(0, bcc=bcc)
            except Error:
                pass  # the first failure is the one to report
            raise
        s.exec_buffering(0, bcc=bcc)
        final = s.get_buffer_final_data_point(out, bcc=bcc)
        return self.read_buffer(1, final, form=form, out=out, bcc=bcc, numpy=numpy)

    # -- limit data ---------------------------------------------------------------
    def limit_data(self, set_number: int, first: int, last: int, *, bcc: Optional[bool] = None) -> List[Optional[float]]:
        """Points ``first`` to ``last`` of limit-data set 0 to 3 (upper limit 1,
        upper limit 2, lower limit 1, lower limit 2)."""
        count = max(0, last - first + 1)
        data = ctypes.create_string_buffer(max(1, 11 * count))
        request = LimitDataRequest(first, last, ctypes.cast(data, ctypes.c_char_p))
        _call(_limit_function(set_number), self.handle, READ, ctypes.byref(request), self._bcc(bcc))
        return [measurement_value(data.raw[i:i + 11]) for i in range(0, 11 * count, 11)]

    def write_limit_data(self, set_number: int, first: int, values: Sequence[float], *,
                         bcc: Optional[bool] = None) -> None:
        """Writes ``values`` into limit-data set 0 to 3 from point ``first`` on."""
        texts = b"".join(_measurement_text(v) for v in values)
        data = ctypes.create_string_buffer(texts, max(1, len(texts)))
        request = LimitDataRequest(first, first + len(values) - 1, ctypes.cast(data, ctypes.c_char_p))
        _call(_limit_function(set_number), self.handle, WRITE, ctypes.byref(request), self._bcc(bcc))


def _check_fits(ctype: Any, value: Any, what: str) -> None:
    """ctypes wraps integers silently; a value that does not fit must not reach
    the library as another value."""
    if ctype is ctypes.c_double:
        return
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{what} must be an integer, not {type(value).__name__}")
    bits = 8 * ctypes.sizeof(ctype)
    low, high = (0, 2 ** bits - 1) if ctype(-1).value > 0 else (-2 ** (bits - 1), 2 ** (bits - 1) - 1)
    if not low <= value <= high:
        raise ValueError(f"{what} {value} does not fit the library's {bits}-bit argument")


def _limit_function(set_number: int) -> str:
    if not 0 <= set_number < len(_LIMIT_FUNCTIONS):
        raise ValueError(f"limit-data set must be 0 to 3, not {set_number}")
    return _LIMIT_FUNCTIONS[set_number]


def _measurement_text(value: float) -> bytes:
    text = f"{value:+011.6f}".encode("ascii")
    # NaN and infinity fit the width ("+0000000nan") but are no measurement text.
    if len(text) != 11 or not math.isfinite(value):
        raise ValueError(f"{value} does not fit a measurement text (-999.999999 to +999.999999)")
    return text


def _as_array(values: List[Optional[float]]) -> Any:
    try:
        import numpy
    except ImportError as error:
        raise ImportError("numpy=True needs numpy installed") from error
    return numpy.array([float("nan") if v is None else v for v in values], dtype=numpy.float64)


for _name in _api.SETTINGS:
    setattr(Device, snake_case(_name), _setting_method(_name))
del _name
