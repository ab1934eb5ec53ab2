"""The package as a type checker sees it: every setting method is a real
definition with its signature and types, so a checker catches a wrong
argument before the program runs. This file itself passes mypy --strict."""

import inspect
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path
from typing import Callable, List, Optional, Tuple

os.environ.pop("ZDS4_PORTS", None)
os.environ["ZDS4_SIMULATOR"] = "1"

import zds4


class Types(unittest.TestCase):
    def test_setting_methods_are_real_definitions(self) -> None:
        cases: List[Tuple[Callable[..., object], List[str], str]] = [
            (zds4.Controller.head_setup_mode, ["self", "head", "value", "bcc"], "int"),
            (zds4.Controller.out_decision_max, ["self", "out", "value", "bcc"], "float"),
            (zds4.Controller.cmn_sampling_cycle, ["self", "value", "bcc"], "int"),
            (zds4.Controller.get_buffer_state, ["self", "out", "bcc"], "int"),
            (zds4.Controller.get_out_all, ["self", "bcc"], "str"),
            (zds4.Controller.exec_mem_copy, ["self", "source", "destination", "command", "bcc"], "None"),
        ]
        for method, parameters, returns in cases:
            with self.subTest(method=parameters):
                signature = inspect.signature(method)
                self.assertEqual(list(signature.parameters), parameters)
                self.assertEqual(signature.return_annotation, returns)
                self.assertEqual(signature.parameters["bcc"].kind, inspect.Parameter.KEYWORD_ONLY)
                self.assertTrue((method.__doc__ or "").startswith("ZDS4_"), method.__doc__)

    def test_the_public_names_are_the_bindings_names(self) -> None:
        with zds4.open() as device:
            self.assertIs(type(device), zds4.Controller)
        self.assertIs(zds4.Device, zds4.Controller, "the earlier name stays an alias")
        self.assertEqual(dir(zds4), sorted(zds4.__all__))
        for name in zds4.__all__:
            self.assertTrue(hasattr(zds4, name), name)
        # A quantity's limits say whose units they are in.
        self.assertIn("Limits 0 to 10000000, in the controller's units", zds4.Controller.out_trigger_delay.__doc__ or "")

    def test_typed_use(self) -> None:
        with zds4.open() as device:
            mode: int = device.head_setup_mode(0, 1)
            limit: float = device.out_decision_max(0, 1.5)
            record: str = device.get2_out_measure_value()
            points: List[Optional[float]] = device.run_buffering(points=20, poll_ms=20)
        self.assertEqual((mode, limit, len(record), len(points)), (1, 1.5, 22, 20))

    def test_a_checker_catches_wrong_arguments(self) -> None:
        mypy = shutil.which("mypy")
        if mypy is None:
            self.skipTest("mypy is not installed")
        package = Path(zds4.__file__).resolve().parent.parent
        wrong = ("import zds4\n"
                 "with zds4.open() as device:\n"
                 "    device.head_setup_mode('0')\n"
                 "    device.out_decision_max(0, value='1.5')\n"
                 "    device.head_setup_mod(0)\n")
        with tempfile.TemporaryDirectory() as work:
            script = Path(work) / "wrong.py"
            script.write_text(wrong)
            run = subprocess.run([mypy, "--strict", "--no-incremental", "--cache-dir", os.devnull, str(script)],
                                 capture_output=True, text=True, env=dict(os.environ, MYPYPATH=str(package)),
                                 timeout=300)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        lines = [line for line in run.stdout.splitlines() if ": error:" in line]
        self.assertEqual([line.split(":")[1] for line in lines], ["3", "4", "5"], run.stdout)
        self.assertIn('"head_setup_mode" of "Settings" has incompatible type "str"', lines[0])


if __name__ == "__main__":
    unittest.main()
