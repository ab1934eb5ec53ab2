"""Buffered points from the bytes the library wrote: measurement texts
("+123.456789", or "+0123.456789" in rapid form) and binary values (four bytes,
most significant first, in millionths), as lists or numpy arrays that hold the
very same numbers."""

from __future__ import annotations

import array
import re
import sys
from typing import Any, List, Optional

_MEASUREMENT_TEXT = re.compile(rb"[+-][0-9]{3,4}\.[0-9]{6}")
# Points converted at a time into a numpy array: bounds the temporaries to a
# few megabytes whatever the number of points.
_CHUNK = 16384


def measurement_value(text: bytes) -> Optional[float]:
    """A measurement text as a number; None for any other text, such as an alarm."""
    return float(text) if _MEASUREMENT_TEXT.fullmatch(text) else None


def binary_value(four: bytes) -> float:
    """Four bytes of a binary point, most significant first, in millionths."""
    # Division rounds once, so this is the very number the text form of the point reads as.
    return int.from_bytes(four, "big", signed=True) / 1000000


def numpy_module() -> Any:
    try:
        import numpy
    except ImportError as error:
        raise ImportError("numpy=True needs numpy: pip install 'zds4[numpy]'") from error
    return numpy


def text_list(data: Any, count: int, width: int) -> List[Optional[float]]:
    raw = bytes(memoryview(data)[:width * count])
    match = _MEASUREMENT_TEXT.fullmatch
    return [float(text) if match(text) else None for text in (raw[i:i + width] for i in range(0, width * count, width))]


def binary_list(data: Any, count: int) -> List[Optional[float]]:
    values = array.array("i")
    if values.itemsize != 4:
        values = array.array("l")
    values.frombytes(bytes(memoryview(data)[:4 * count]))
    if sys.byteorder == "little":
        values.byteswap()
    return [v / 1000000 for v in values]


def binary_array(numpy: Any, data: Any, count: int) -> Any:
    # int32 to float64 is exact and the division rounds once: the same numbers as binary_value.
    return numpy.frombuffer(data, dtype=">i4", count=count) / 1e6


def text_array(numpy: Any, data: Any, count: int, width: int) -> Any:
    """The texts' digits summed as whole millionths and divided once by 10**6:
    the correctly rounded value of the decimal text, as float() gives it; NaN
    where a text is no measurement."""
    texts = numpy.frombuffer(data, dtype=numpy.uint8, count=count * width).reshape(count, width)
    point = width - 7
    digit_columns = [*range(1, point), *range(point + 1, width)]
    result = numpy.empty(count, dtype=numpy.float64)
    for start in range(0, count, _CHUNK):
        block = texts[start:start + _CHUNK]
        sign = block[:, 0]
        valid = ((sign == ord("+")) | (sign == ord("-"))) & (block[:, point] == ord("."))
        millionths = numpy.zeros(len(block), dtype=numpy.int64)
        for column in digit_columns:
            digit = block[:, column] - numpy.uint8(ord("0"))  # wraps above 9 for anything but a digit
            valid &= digit <= 9
            millionths *= 10
            millionths += digit
        values = result[start:start + len(block)]
        numpy.divide(millionths, 1e6, out=values)
        numpy.negative(values, out=values, where=sign == ord("-"))
        values[~valid] = numpy.nan
    return result
