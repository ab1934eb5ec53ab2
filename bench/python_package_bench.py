"""What the Python package costs over bare ctypes, on the in-process simulated
controller: a setting call through a Device method against the same call made
with ctypes by hand, and read_buffer(numpy=True) against the same upload into
a buffer of one's own read with numpy.frombuffer. Prints the figures.

    ZDS4_SIMULATOR=1 PYTHONPATH=build/release/python/package python3 bench/python_package_bench.py
"""

from __future__ import annotations

import ctypes
import os
import statistics
import sys
import time
import timeit
import tracemalloc
from typing import Any, Callable, List

os.environ.setdefault("ZDS4_SIMULATOR", "1")

import numpy

import zds4
from zds4 import _api, _binding

POINTS = 96000


def best_us(statement: Callable[[], Any], number: int, repeat: int = 7) -> float:
    """The best of several runs, in microseconds per call: the least disturbed by the machine's load."""
    return min(timeit.repeat(statement, number=number, repeat=repeat)) / number * 1e6


def per_call(device: zds4.Device) -> List[str]:
    library = _binding.library()
    handle = device.handle
    read = library.ZDS4_HeadSetupMode
    real = library.ZDS4_OutDecisionMax
    byref, c_uint32, c_double = ctypes.byref, ctypes.c_uint32, ctypes.c_double

    def bare_read() -> int:
        value = c_uint32()
        if read(handle, 0, 0, byref(value), False):
            raise RuntimeError("failed")
        return value.value

    def bare_write() -> int:
        value = c_uint32(1)
        if read(handle, 0, 1, byref(value), False):
            raise RuntimeError("failed")
        return value.value

    def bare_real() -> float:
        value = c_double()
        if real(handle, 0, 0, byref(value), False):
            raise RuntimeError("failed")
        return value.value

    rows = [
        ("integer read", bare_read, lambda: device.head_setup_mode(0)),
        ("integer write", bare_write, lambda: device.head_setup_mode(0, 1)),
        ("real read", bare_real, lambda: device.out_decision_max(0)),
    ]
    lines = ["per call (us)              bare ctypes   package   ratio (goal <= 1.5)"]
    for name, bare, package in rows:
        bare_time = best_us(bare, 20000)
        package_time = best_us(package, 20000)
        lines.append(f"  {name:<24} {bare_time:10.2f} {package_time:9.2f} {package_time / bare_time:7.2f}")
    return lines


def bare_upload(device: zds4.Device, form: str) -> Callable[[], Any]:
    """The same upload into a buffer made once, read with numpy.frombuffer."""
    library = _binding.library()
    _mnemonic, _lowest, _highest, width = _api.BUFFER_ROWS[form]
    data = ctypes.create_string_buffer(width * POINTS)
    request = _binding.BufferDataRequest(1, POINTS, 0, ctypes.cast(data, ctypes.c_char_p))
    handle = device.handle
    if form == "binary":
        function = library.ZDS4_GetBufferBinaryData
        return lambda: (function(handle, 0, ctypes.byref(request), False),
                        numpy.frombuffer(data, dtype=">i4", count=POINTS) / 1e6)
    texts = numpy.dtype(f"S{width}")
    if form == "normal":
        function = library.ZDS4_GetBufferDataNormal
        return lambda: (function(handle, 0, ctypes.byref(request), False),
                        numpy.frombuffer(data, dtype=texts, count=POINTS).astype(numpy.float64))
    function = library.ZDS4_GetBufferDataRapid
    difference = ctypes.c_int32(0)
    return lambda: (function(handle, 0, ctypes.byref(request), ctypes.byref(difference), False),
                    numpy.frombuffer(data, dtype=texts, count=POINTS).astype(numpy.float64))


def uploads(device: zds4.Device) -> List[str]:
    lines = [f"read_buffer of {POINTS} points (ms)   bare frombuffer   package   ratio (goal <= 1.5)   peak / array"]
    for form in ("binary", "normal", "rapid"):
        bare = bare_upload(device, form)
        ours = lambda: device.read_buffer(1, POINTS, form=form, numpy=True)  # noqa: E731
        bare_value, ours_value = bare()[1], ours()
        if not numpy.array_equal(bare_value, ours_value):
            raise AssertionError(f"{form}: the package's points differ from numpy's own reading")
        bare_time = best_us(bare, 5) / 1000
        ours_time = best_us(ours, 5) / 1000
        tracemalloc.start()
        ours()
        _now, peak = tracemalloc.get_traced_memory()
        tracemalloc.stop()
        lines.append(f"  {form:<30} {bare_time:12.2f} {ours_time:10.2f} {ours_time / bare_time:9.2f}"
                     f" {peak / (8 * POINTS):18.2f}")
        list_time = best_us(lambda: device.read_buffer(1, POINTS, form=form), 3) / 1000
        lines.append(f"    as a list: {list_time:.2f} ms")
    return lines


def main() -> int:
    with zds4.open() as device:
        print(f"zds4 {zds4.library_version()}, Python {sys.version.split()[0]}, numpy {numpy.__version__}")
        for line in per_call(device):
            print(line)
        started = time.monotonic()
        device.run_buffering(POINTS, cycle=0, poll_ms=100, max_wait_s=120)
        print(f"buffered {POINTS} points in {time.monotonic() - started:.1f} s")
        for line in uploads(device):
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
