"""The package the build put together, made into a wheel and installed into a
fresh virtual environment, works with nothing else on the paths: it carries
the library (a platform wheel), declares its version, licence and extras, and the documented example
and the quickstart run as shown."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

import zds4
from zds4 import _binding

SOURCE = Path(os.environ.get("ZDS4_SOURCE_DIR", Path(__file__).resolve().parents[2]))
PACKAGE = Path(zds4.__file__).resolve().parents[1]

CHECK = """
import zds4
assert zds4.__file__.startswith(PREFIX), zds4.__file__
print("wheel ok", zds4.devices())
"""


def readme_example():
    """The first Python block of the Python package's page."""
    text = (SOURCE / "docs" / "python.md").read_text()
    return re.search(r"```python\n(.*?)```", text, re.S).group(1)


class Wheel(unittest.TestCase):
    def test_installed_wheel_carries_its_library_and_runs_the_examples(self):
        library = PACKAGE / "zds4" / _binding.library_file_name()
        if not library.is_file():
            self.skipTest(f"{PACKAGE} is no package tree of the build")
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            tree = work / "package"
            shutil.copytree(PACKAGE, tree, ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
            venv = work / "venv"
            made = subprocess.run([sys.executable, "-m", "venv", str(venv)], capture_output=True, text=True)
            if made.returncode != 0:
                self.skipTest("no venv module here: " + made.stderr.strip()[-200:])
            python = venv / "bin" / "python"
            wheels = work / "wheels"
            subprocess.run([str(python), "-m", "pip", "wheel", "--no-index", "--no-deps", "-q", "-w", str(wheels),
                            str(tree)], check=True)
            (wheel,) = wheels.glob("zds4-*.whl")
            self.assertNotIn("-any.whl", wheel.name)  # a platform wheel: it holds a native library
            with zipfile.ZipFile(wheel) as archive:
                self.assertIn(f"zds4/{_binding.library_file_name()}", archive.namelist())
                self.assertIn("zds4/_settings.py", archive.namelist())
                info = f"zds4-{wheel.name.split('-')[1]}.dist-info"
                metadata = archive.read(f"{info}/METADATA").decode()
                self.assertEqual(archive.read(f"{info}/LICENSE"), (SOURCE / "LICENSE").read_bytes())
            # Named, versioned and licensed as pip and an index show it.
            self.assertEqual(wheel.name.split("-")[1], zds4.__version__)
            for field in (f"Version: {zds4.__version__}", "License-File: LICENSE", "Requires-Python: >=3.8",
                          "Classifier: License :: Other/Proprietary License", "Description-Content-Type: text/markdown"):
                self.assertIn(field + "\n", metadata)
            for extra, requirement in (("numpy", "numpy"), ("plot", "matplotlib")):
                self.assertIn(f"Provides-Extra: {extra}\n", metadata)
                self.assertIn(f'Requires-Dist: {requirement}; extra == "{extra}"\n', metadata)
            subprocess.run([str(python), "-m", "pip", "install", "--no-index", "-q", str(wheel)], check=True)

            environment = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "ZDS4_DLL_PATH", "ZDS4_PORTS")}
            environment["ZDS4_SIMULATOR"] = "1"

            def run(*arguments, **changes):
                return subprocess.run([str(python), *arguments], cwd=work, env=dict(environment, **changes),
                                      capture_output=True, text=True, timeout=120)

            checked = run("-c", f"PREFIX = {str(venv)!r}\n" + CHECK)
            self.assertEqual(checked.returncode, 0, checked.stderr)
            self.assertIn("wheel ok [DeviceInfo(index=0, serial='SIM00001')]", checked.stdout)
            example = run("-c", readme_example())
            self.assertEqual(example.returncode, 0, example.stderr)
            quickstart = run(str(SOURCE / "examples" / "python" / "quickstart.py"))
            self.assertEqual(quickstart.returncode, 0, quickstart.stderr)
            # ZDS4_DLL_PATH still comes before the library the package carries.
            overridden = run("-c", "import zds4; zds4.devices()", ZDS4_DLL_PATH=str(work / "nowhere.so"))
            self.assertNotEqual(overridden.returncode, 0)
            self.assertIn("nowhere.so", overridden.stderr)


if __name__ == "__main__":
    unittest.main()
