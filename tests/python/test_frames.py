"""Every setting, state and action method sends its own function's frame;
refused values send nothing; controller errors carry their code."""

import os
import unittest

import zds4
from zds4 import _api

from fake_controller import FakeController

INDEXED = {"IndexedReadWrite", "IndexedRead", "UncheckedRead", "IndexedByValue"}
READS = {"IndexedReadWrite", "IndexedRead", "UncheckedRead", "FixedReadWrite", "DualRead"}
WRITES = {"IndexedReadWrite", "IndexedByValue", "FixedReadWrite", "FixedWrite"}


def data_field(engine, value):
    if engine == "Integer":
        return b"%05d" % value
    if engine == "Long":
        return b"%+011d" % value
    return b"%+011.6f" % value


def bcc(frame):
    check = 0
    for byte in frame:
        check ^= byte
    return b"%02X" % check


class Frames(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fake = FakeController()
        os.environ.pop("ZDS4_SIMULATOR", None)
        os.environ["ZDS4_PORTS"] = f"FAKE0001={cls.fake.path}"
        cls.device = zds4.open(serial="FAKE0001", timeout_ms=2000)

    @classmethod
    def tearDownClass(cls):
        cls.device.close()
        cls.fake.close()

    def call(self, name, *arguments, **keywords):
        """Calls the method; the fake's error reply makes each call fail with controller code 07."""
        method = getattr(self.device, zds4.snake_case(name))
        with self.assertRaises(zds4.Error) as raised:
            method(*arguments, **keywords)
        return raised.exception, self.fake.take()

    def test_reads_and_writes_reach_their_own_function(self):
        for name, (_o, engine, kind, target, read, write, minimum, maximum, _t) in _api.SETTINGS.items():
            index = (1,) if kind in INDEXED else ()
            to = bytes([ord(target) + (1 if index else 0)])
            with self.subTest(name=name, direction="read"):
                if kind in READS:
                    error, frames = self.call(name, *index)
                    if read is None:  # a command: refused, nothing sent
                        self.assertEqual((error.result, frames), (5, []))
                        continue
                    self.assertEqual((error.function, error.result, error.controller), (name, 4, 7))
                    self.assertEqual(frames, [b"%EE#" + read.encode() + to + b"**\r"])
            with self.subTest(name=name, direction="write"):
                if kind in WRITES:
                    error, frames = self.call(name, *index, minimum)
                    if write is None:  # a state: refused, nothing sent
                        self.assertEqual((error.result, frames), (5, []))
                        continue
                    self.assertEqual((error.function, error.result, error.controller), (name, 4, 7))
                    self.assertEqual(frames, [b"%EE#" + write.encode() + to + data_field(engine, minimum) + b"**\r"])

    def test_memory_copy_stops_at_its_first_refused_frame(self):
        error, frames = self.call("ZDS4_ExecMemCopy", 0, 1)
        self.assertEqual(error.controller, 7)
        self.assertEqual(len(frames), 1)
        self.assertTrue(frames[0].startswith(b"%EE#" + _api.SETTINGS["ZDS4_ExecMemCopy"][5].encode() + b"0"))

    def test_values_beyond_a_limit_are_refused_before_anything_is_sent(self):
        for name, (_o, engine, kind, _target, _read, _write, _minimum, maximum, _t) in _api.SETTINGS.items():
            if kind not in WRITES or kind == "IndexedByValue" or _write is None:
                continue
            index = (0,) if kind in INDEXED else ()
            beyond = maximum + (1.0 if engine == "Real" else 1)
            with self.subTest(name=name):
                error, frames = self.call(name, *index, beyond)
                self.assertEqual((error.result, error.controller), (5, 0))
                self.assertIn("invalid parameter", str(error))
                self.assertEqual(frames, [])

    def test_an_index_above_1_is_refused_before_anything_is_sent(self):
        error, frames = self.call("ZDS4_HeadSetupMode", 2)
        self.assertEqual((error.result, frames), (5, []))

    def test_values_that_do_not_fit_the_c_argument_never_reach_the_library(self):
        for value, exception in ((2 ** 32, ValueError), (-1, ValueError), (1.5, TypeError)):
            with self.subTest(value=value):
                with self.assertRaises(exception):
                    self.device.head_setup_mode(0, value)
        # Where ctypes would keep the low bits (257 -> bank 1, -1 s -> 49 days) or send "+0000000nan".
        for call in (lambda: self.device.exec_mem_copy(0, 257, 0),
                     lambda: self.device.exec_mem_copy(-1, 0, 0),
                     lambda: self.device.set_timeouts(-1),
                     lambda: self.device.set_timeouts(1000, 2**32),
                     lambda: self.device.write_limit_data(0, 1, [0.5, float("nan")]),
                     lambda: self.device.write_limit_data(0, 1, [float("inf")])):
            with self.assertRaises(ValueError):
                call()
        self.assertEqual(self.fake.take(), [])

    def test_bcc_option_per_device_and_per_call(self):
        error, frames = self.call("ZDS4_HeadSetupMode", 0, bcc=True)
        head = b"%EE#RMM1"
        self.assertEqual(frames, [head + bcc(head) + b"\r"])
        self.device.bcc = True
        try:
            _, frames = self.call("ZDS4_CmnSamplingCycle")
        finally:
            self.device.bcc = False
        self.assertEqual(frames[0][-3:-1], bcc(frames[0][:-3]))

    def test_a_reply_that_cannot_be_used_is_a_no_reply_error(self):
        self.fake.reply = b"%EE$0\r"
        try:
            error, frames = self.call("ZDS4_HeadSetupMode", 0)
        finally:
            self.fake.reply = b"%EE!07**\r"
        self.assertIsInstance(error, zds4.NoReplyError)
        self.assertEqual((error.result, len(frames)), (6, 1))
        self.assertEqual(str(error), "ZDS4_HeadSetupMode: invalid transfer or reply (result 6)")

    def test_controller_error_text(self):
        error, _ = self.call("ZDS4_HeadSetupMode", 0)
        self.assertIsInstance(error, zds4.ControllerError)
        self.assertEqual(str(error), "ZDS4_HeadSetupMode: controller error 07: beyond the points stored (result 4)")
        self.assertEqual(error.controller_meaning, "beyond the points stored")


if __name__ == "__main__":
    unittest.main()
