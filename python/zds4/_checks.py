"""Argument checks of the generated methods, off their fast path: what is not a
plain int or float in range comes here to be converted or refused with the
argument's name, before anything reaches ctypes (which would wrap integers
silently or raise its own ArgumentError)."""

from __future__ import annotations

import math
import operator
from typing import Any, NoReturn


def closed() -> NoReturn:
    raise ValueError("the device is closed")


def integer(value: Any, what: str) -> int:
    """A whole number: int or anything with __index__ (numpy integers), never bool."""
    if isinstance(value, bool) or not hasattr(type(value), "__index__"):
        raise TypeError(f"{what} must be an integer, not {type(value).__name__}")
    return operator.index(value)


def uint32(value: Any, what: str, maximum: int = 0xFFFFFFFF) -> int:
    number = integer(value, what)
    if not 0 <= number <= maximum:
        bits = maximum.bit_length()
        raise ValueError(f"{what} {number} does not fit the library's unsigned {bits}-bit argument")
    return number


def int32(value: Any, what: str) -> int:
    number = integer(value, what)
    if not -0x80000000 <= number <= 0x7FFFFFFF:
        raise ValueError(f"{what} {number} does not fit the library's signed 32-bit argument")
    return number


def real(value: Any, what: str) -> float:
    """A finite or infinite number (the library refuses what is beyond its limits); NaN is no value."""
    if isinstance(value, (bool, str, bytes)) or not hasattr(type(value), "__float__"):
        raise TypeError(f"{what} must be a number, not {type(value).__name__}")
    try:
        number = float(value)
    except OverflowError:  # 10 ** 400: as far beyond every limit as inf
        number = math.inf if value > 0 else -math.inf
    if math.isnan(number):
        raise ValueError(f"{what} is NaN, which no setting holds")
    return number
