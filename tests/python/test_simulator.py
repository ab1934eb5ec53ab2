"""The package against the in-process simulated controller."""

import ctypes
import os
import unittest

os.environ.pop("ZDS4_PORTS", None)
os.environ["ZDS4_SIMULATOR"] = "2"

import zds4
from zds4 import _binding

try:
    import numpy
except ImportError:
    numpy = None


class Simulator(unittest.TestCase):
    def setUp(self):
        self.device = zds4.open(index=0)
        self.addCleanup(self.device.close)

    def test_devices_in_the_library_order(self):
        self.assertEqual(zds4.devices(), [(0, "SIM00001"), (1, "SIM00002")])
        with zds4.open(serial="SIM00002") as other:
            self.assertEqual(other.serial, "SIM00002")

    def test_unknown_device_names_what_is_there(self):
        for arguments, function, text in (
                ({"serial": "NOSUCH01"}, "ZDS4_Open",
                 "no controller with serial number NOSUCH01 (2 found: SIM00001 SIM00002)"),
                ({"index": 5}, "ZDS4_OpenByIndex", "no controller at index 5 (2 found: SIM00001 SIM00002)")):
            with self.subTest(**arguments):
                with self.assertRaises(zds4.DeviceNotFoundError) as raised:
                    zds4.open(**arguments)
                self.assertEqual((raised.exception.function, raised.exception.result, str(raised.exception)),
                                 (function, 2, text))

    def test_closing_on_exit_releases_the_handle(self):
        with zds4.open(index=1) as device:
            handle = device.handle
        self.assertTrue(device.closed)
        queued = ctypes.c_uint32(0)
        self.assertEqual(_binding.library().ZDS4_GetStatus(handle, ctypes.byref(queued)), 1)  # invalid handle
        device.close()  # twice is harmless
        with self.assertRaises(ValueError):
            device.head_setup_mode(0)

    def test_settings_round_trip_with_python_types(self):
        d = self.device
        self.assertEqual(d.head_setup_mode(head=1, value=1), 1)
        self.assertEqual(d.head_setup_mode(head=1), 1)
        self.assertEqual(d.out_decision_max(0, 12.345678), 12.345678)
        value = d.out_decision_max(out=0)
        self.assertIsInstance(value, float)
        self.assertEqual(value, 12.345678)
        self.assertEqual(d.out_trigger_delay(0, 1234567), 1234567)
        self.assertEqual(d.cmn_sampling_cycle(bcc=True), d.cmn_sampling_cycle())

    def test_measure_gives_both_outputs(self):
        out1, out2 = self.device.measure()
        self.assertIsInstance(out1, float)
        self.assertIsInstance(out2, float)
        record = self.device.get_out_all()
        self.assertEqual(len(record), 34)

    def test_buffering_cycle_in_every_form_agrees_point_for_point(self):
        states = []
        rapid = self.device.run_buffering(points=300, poll_ms=50, progress=states.append)
        self.assertEqual(states[-1], 3)
        self.assertEqual(len(rapid), 300)
        self.assertEqual(self.device.read_buffer(1, 300, form="normal"), rapid)
        self.assertEqual(self.device.read_buffer(1, 300, form="binary"), rapid)
        differences = self.device.read_buffer(1, 300, differences=True)
        self.assertEqual(differences[0], rapid[0])
        self.assertAlmostEqual(differences[1], rapid[1] - rapid[0], places=6)
        middle = self.device.read_buffer(100, 102, form="normal")
        self.assertEqual(middle, rapid[99:102])

    def test_ctrl_c_or_a_time_out_stops_buffering(self):
        def ctrl_c(_state):
            raise KeyboardInterrupt
        with self.assertRaises(KeyboardInterrupt):
            self.device.run_buffering(points=96000, rate=15, poll_ms=10, progress=ctrl_c)
        self.assertEqual(self.device.exec_buffering(), 0)
        with self.assertRaises(TimeoutError):
            self.device.run_buffering(points=96000, rate=15, poll_ms=10, max_wait_s=0)
        self.assertEqual(self.device.exec_buffering(), 0)

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_numpy_results_equal_the_lists(self):
        self.device.run_buffering(points=50, poll_ms=50)
        for form in ("normal", "rapid", "binary"):
            with self.subTest(form=form):
                as_list = self.device.read_buffer(1, 50, form=form)
                as_array = self.device.read_buffer(1, 50, form=form, numpy=True)
                self.assertEqual(as_array.dtype, numpy.float64)
                self.assertEqual(as_array.tolist(), as_list)

    def test_reading_beyond_the_stored_points_is_a_controller_error(self):
        self.device.run_buffering(points=20, poll_ms=50)
        with self.assertRaises(zds4.Error) as raised:
            self.device.read_buffer(1, 30, form="normal")
        self.assertEqual((raised.exception.result, raised.exception.controller), (4, 7))
        with self.assertRaises(zds4.Error) as raised:
            self.device.read_buffer(5, 4)
        self.assertEqual(raised.exception.result, 5)

    def test_limit_data_written_and_read_back(self):
        values = [1.5, -2.25, 0.000001, 999.999999]
        for number in range(4):
            with self.subTest(set=number):
                self.device.write_limit_data(number, 10, values)
                self.assertEqual(self.device.limit_data(number, 10, 13), values)
        with self.assertRaises(ValueError):
            self.device.write_limit_data(0, 1, [1000.0])
        with self.assertRaises(ValueError):
            self.device.limit_data(4, 1, 1)

    def test_time_outs_and_version_through_the_maintenance_entry(self):
        self.device.set_timeouts(500)
        self.assertEqual(zds4.library_version(), "2.30.2.2")

    def test_wrong_maintenance_code_is_refused(self):
        with self.assertRaises(zds4.Error) as raised:
            self.device.set_timeouts(1000, access_code="XXXX")
        self.assertEqual(raised.exception.result, 5)


class Examples(unittest.TestCase):
    def test_quickstart_runs(self):
        import subprocess
        import sys
        from pathlib import Path
        script = Path(__file__).resolve().parents[2] / "examples" / "python" / "quickstart.py"
        run = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=120,
                             env=dict(os.environ, ZDS4_SIMULATOR="1"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout, r"  0: SIM00001\nopened SIM00001\n(.|\n)*100 points")


if __name__ == "__main__":
    unittest.main()
