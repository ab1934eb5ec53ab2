"""The package installed from its wheel into a fresh virtual environment, with
the library bundled beside it, works with nothing else on the paths."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

from zds4 import _binding

SOURCE = Path(os.environ.get("ZDS4_SOURCE_DIR", Path(__file__).resolve().parents[2]))

SMOKE = """
import zds4
assert zds4.__file__.startswith(PREFIX), zds4.__file__
with zds4.open() as device:
    device.head_setup_mode(head=0, value=1)
    assert device.head_setup_mode(head=0) == 1
    assert len(device.run_buffering(points=30, poll_ms=50)) == 30
print("wheel ok", zds4.devices())
"""


class Wheel(unittest.TestCase):
    def test_installed_wheel_finds_its_bundled_library(self):
        library = os.environ.get("ZDS4_DLL_PATH")
        if not library or not Path(library).is_file():
            self.skipTest("ZDS4_DLL_PATH does not name the built library")
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            tree = work / "python"
            shutil.copytree(SOURCE / "python", tree, ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
            shutil.copy(library, tree / "zds4" / _binding.library_file_name())
            venv = work / "venv"
            made = subprocess.run([sys.executable, "-m", "venv", str(venv)], capture_output=True, text=True)
            if made.returncode != 0:
                self.skipTest("no venv module here: " + made.stderr.strip()[-200:])
            python = venv / "bin" / "python"
            wheels = work / "wheels"
            subprocess.run([str(python), "-m", "pip", "wheel", "--no-index", "--no-deps", "-q", "-w", str(wheels),
                            str(tree)], check=True)
            (wheel,) = wheels.glob("zds4-*.whl")
            self.assertIn(f"zds4/{_binding.library_file_name()}", zipfile.ZipFile(wheel).namelist())
            subprocess.run([str(python), "-m", "pip", "install", "--no-index", "-q", str(wheel)], check=True)
            environment = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "ZDS4_DLL_PATH", "ZDS4_PORTS")}
            environment["ZDS4_SIMULATOR"] = "1"
            run = subprocess.run([str(python), "-c", f"PREFIX = {str(venv)!r}\n" + SMOKE], cwd=work,
                                 env=environment, capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("wheel ok [DeviceInfo(index=0, serial='SIM00001')]", run.stdout)


if __name__ == "__main__":
    unittest.main()
