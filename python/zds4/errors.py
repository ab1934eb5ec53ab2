"""Failures of library calls, with their codes and what the codes mean."""

from __future__ import annotations

from typing import Optional

from . import _api

RESULT_CONTROLLER_ERROR = 4


def result_meaning(result: int, controller: int = 0) -> str:
    """What a result code means. Result 4 is a controller error reply when the
    library recorded a controller code, and the driver's I/O error otherwise."""
    if result == RESULT_CONTROLLER_ERROR and controller == 0:
        return _api.DRIVER_STATUS_TEXTS[4]
    text = _api.RESULT_TEXTS.get(result) or _api.DRIVER_STATUS_TEXTS.get(result)
    return text if text else f"driver status {result}"


def controller_meaning(controller: int) -> str:
    """What a controller error code means; -1 is a code the library could not read."""
    if controller < 0:
        return "unreadable error code"
    return _api.CONTROLLER_ERROR_TEXTS.get(controller, "unknown error code")


class Error(Exception):
    """A library call that did not return 0.

    ``function`` is the exported name, ``result`` its result code and
    ``controller`` the controller's error code from the library's last error
    (0 when the controller sent no error reply, -1 when its code was unreadable).
    """

    def __init__(self, function: str, result: int, controller: int = 0, detail: Optional[str] = None):
        self.function = function
        self.result = result
        self.controller = controller
        self.result_meaning = result_meaning(result, controller)
        self.controller_meaning: Optional[str] = None
        if result == RESULT_CONTROLLER_ERROR and controller != 0:
            self.controller_meaning = controller_meaning(controller)
            code = f"{controller:02X}" if controller >= 0 else str(controller)
            message = f"{function}: controller error {code}: {self.controller_meaning}"
        else:
            message = f"{function}: result {result}: {self.result_meaning}"
        if detail:
            message += f" ({detail})"
        super().__init__(message)

    def __reduce__(self):  # keeps the fields when pickled, e.g. across processes
        return (type(self), (self.function, self.result, self.controller))
