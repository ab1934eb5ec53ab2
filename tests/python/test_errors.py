"""Failures read as the zds4 tool's sentence for the same failure and come as
the kind a caller catches; arguments of the wrong type or size never reach
ctypes, and a range is checked before anything is allocated for it."""

import ctypes
import os
import pickle
import subprocess
import tracemalloc
import unittest

os.environ.pop("ZDS4_PORTS", None)
os.environ["ZDS4_SIMULATOR"] = "1"

import zds4

try:
    import numpy
except ImportError:
    numpy = None

TOOL = os.environ.get("ZDS4_TOOL")
SENTENCE = os.environ.get("ZDS4_FAILURE_SENTENCE")


class Sentences(unittest.TestCase):
    @unittest.skipUnless(SENTENCE, "ZDS4_FAILURE_SENTENCE does not name the sentence printer")
    def test_every_case_reads_as_the_shared_sentence(self):
        cases = [
            ("ZDS4_HeadSetupMode", 4, 6, ""),            # error reply with a known code
            ("ZDS4_HeadSetupMode", 4, 0x5A, ""),         # ... and an unknown one
            ("ZDS4_HeadSetupMode", 4, -1, ""),           # a code that was not hexadecimal
            ("ZDS4_GetBufferState", 4, 0, ""),           # no error reply: the port failed
            ("ZDS4_HeadSetupMode", 5, 0, "2 is outside the limits 0 to 1"),
            ("ZDS4_OutSpan", 6, 0, ""),
            ("ZDS4_GetBufferDataRapid", 9, 0, "points 1 to 30 of OUT1"),
            ("ZDS4_Close", 1, 0, ""),                    # driver statuses passed through
            ("ZDS4_OpenByIndex", 2, 0, "index 3"),
            ("ZDS4_Open", 10, 0, ""),
            ("ZDS4_Init", 77, 0, ""),                    # a status no table knows
            ("ZDS4_Init", 4294967295, 0, ""),
        ]
        lines = "".join(f"{f} {r} {c} {d}\n" for f, r, c, d in cases)
        printed = subprocess.run([SENTENCE], input=lines, capture_output=True, text=True, check=True).stdout
        for case, expected in zip(cases, printed.splitlines(), strict=True):
            with self.subTest(case=case):
                self.assertEqual(zds4.failure_line(*case), expected)
                function, result, controller, detail = case
                self.assertEqual(str(zds4.errors.error_for(function, result, controller, detail or None)), expected)

    @unittest.skipUnless(TOOL, "ZDS4_TOOL does not name the zds4 tool")
    def test_the_simulators_refusals_read_as_the_tools(self):
        cases = [
            (["set", "HeadSetupMode", "2", "--head", "0"], lambda d: d.head_setup_mode(0, 2)),
            (["get", "HeadSetupMode", "--head", "2"], lambda d: d.head_setup_mode(2)),
            (["set", "OutSpan", "10", "--out", "0"], lambda d: d.out_span(0, 10.0)),
            (["set", "OutOffsetInput", "1e300", "--out", "0"], lambda d: d.out_offset_input(0, 1e300)),
            (["set", "OutOffsetInput", "-12345678901234.5", "--out", "0"],
             lambda d: d.out_offset_input(0, -12345678901234.5)),
            (["set", "BufferTriggerDelay", "100000001"], lambda d: d.buffer_trigger_delay(100000001)),
            (["set", "ExecMemCopy", "16,0,0"], lambda d: d.exec_mem_copy(16, 0, 0)),
            (["buffer", "read", "--from", "1", "--to", "30"], lambda d: d.read_buffer(1, 30)),
            (["--index", "5", "get", "CmnSamplingCycle"], lambda d: zds4.open(index=5)),
            (["--device", "NOSUCH01", "get", "CmnSamplingCycle"], lambda d: zds4.open(serial="NOSUCH01")),
        ]
        environment = dict(os.environ, ZDS4_SIMULATOR="1")
        with zds4.open() as device:
            for arguments, call in cases:
                with self.subTest(arguments=arguments):
                    run = subprocess.run([TOOL, *arguments], capture_output=True, text=True, env=environment,
                                         timeout=60)
                    self.assertNotEqual(run.returncode, 0)
                    with self.assertRaises(zds4.Error) as raised:
                        call(device)
                    # The tool names itself before a failure that is no library call's.
                    self.assertEqual(str(raised.exception), run.stderr.strip().removeprefix("zds4: "))

    @unittest.skipUnless(TOOL, "ZDS4_TOOL does not name the zds4 tool")
    def test_no_controller_says_where_it_looked_as_the_tool_does(self):
        saved = {name: os.environ.get(name) for name in ("ZDS4_SIMULATOR", "ZDS4_PORTS")}
        self.addCleanup(lambda: [os.environ.pop(n, None) if v is None else os.environ.__setitem__(n, v)
                                 for n, v in saved.items()])
        os.environ["ZDS4_SIMULATOR"] = "0"
        os.environ.pop("ZDS4_PORTS", None)
        run = subprocess.run([TOOL, "get", "CmnSamplingCycle"], capture_output=True, text=True, timeout=60)
        with self.assertRaises(zds4.DeviceNotFoundError) as raised:
            zds4.open()
        self.assertEqual(str(raised.exception), run.stderr.strip().removeprefix("zds4: "))
        self.assertIn('ZDS4_SIMULATOR ("0"); try ZDS4_SIMULATOR=1', str(raised.exception))


class Kinds(unittest.TestCase):
    def setUp(self):
        self.device = zds4.open()
        self.addCleanup(self.device.close)

    def test_each_failure_is_caught_by_its_kind(self):
        cases = [
            (lambda: self.device.head_setup_mode(0, 2), zds4.InvalidParameterError, 5, 0),
            (lambda: self.device.head_setup_mode(2), zds4.InvalidParameterError, 5, 0),
            (lambda: self.device.read_buffer(1, 30), zds4.ControllerError, 4, 7),
            (lambda: zds4.open(index=5), zds4.DeviceNotFoundError, 2, 0),
            (lambda: zds4.open(serial="NOSUCH01"), zds4.DeviceNotFoundError, 2, 0),
        ]
        for call, kind, result, controller in cases:
            with self.subTest(kind=kind.__name__):
                with self.assertRaises(kind) as raised:
                    call()
                error = raised.exception
                self.assertIsInstance(error, zds4.Error)
                self.assertIsInstance(error, OSError)
                self.assertEqual((error.result, error.controller), (result, controller))
                copy = pickle.loads(pickle.dumps(error))
                self.assertEqual((type(copy), str(copy), copy.function), (kind, str(error), error.function))

    def test_every_real_beyond_the_limits_is_the_same_refusal(self):
        for value in (1e308, -1e308, 1e300, float("inf"), float("-inf"), 1e16, 10 ** 400, -(10 ** 400)):
            with self.subTest(value=value):
                with self.assertRaises(zds4.InvalidParameterError) as raised:
                    self.device.out_offset_input(0, value)
                self.assertIn("is outside the limits", str(raised.exception))

    def test_wrong_types_and_sizes_name_the_argument_and_send_nothing(self):
        d = self.device
        cases = [
            (lambda: d.head_setup_mode("0"), TypeError, "head"),
            (lambda: d.head_setup_mode(True), TypeError, "head"),
            (lambda: d.head_setup_mode(0, 1.0), TypeError, "value"),
            (lambda: d.head_setup_mode(0, -1), ValueError, "value"),
            (lambda: d.head_setup_mode(2 ** 32), ValueError, "head"),
            (lambda: d.out_trigger_delay(0, 2 ** 31), ValueError, "value"),
            (lambda: d.out_decision_max(0, "1.5"), TypeError, "value"),
            (lambda: d.out_decision_max(0, float("nan")), ValueError, "value"),
            (lambda: d.exec_mem_copy(0, 1.0, 0), TypeError, "destination"),
            (lambda: d.exec_mem_copy(0, 256, 0), ValueError, "destination"),
            (lambda: d.read_buffer("1", 2), TypeError, "first"),
            (lambda: d.read_buffer(1, 2, out=2), ValueError, "out"),
            (lambda: d.set_timeouts(1.5), TypeError, "read_ms"),
            (lambda: zds4.open(index="0"), TypeError, "index"),
            (lambda: zds4.open(index=-1), ValueError, "index"),
            # 2**32 would wrap onto controller 0, 2**32 + 1 onto controller 1.
            (lambda: zds4.open(index=2 ** 32), ValueError, "index"),
            (lambda: zds4.open(index=2 ** 32 + 1), ValueError, "index"),
            (lambda: zds4.open(serial=1), TypeError, "serial"),
        ]
        for number, (call, kind, what) in enumerate(cases):
            with self.subTest(case=number, argument=what):
                with self.assertRaises(kind) as raised:
                    call()
                self.assertNotIsInstance(raised.exception, ctypes.ArgumentError)
                self.assertIn(what, str(raised.exception))

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_numpy_scalars_are_taken_as_numbers(self):
        self.assertEqual(self.device.head_setup_mode(numpy.int64(0), numpy.uint8(1)), 1)
        self.assertEqual(self.device.out_decision_max(numpy.int32(0), numpy.float32(1.5)), 1.5)

    def test_a_range_is_refused_before_its_buffer_is_allocated(self):
        tracemalloc.start()
        try:
            for first, last in ((1, 2 ** 28), (0, 10), (5, 4), (1, 100000)):
                with self.subTest(first=first, last=last):
                    with self.assertRaises(zds4.InvalidParameterError):
                        self.device.read_buffer(first, last, form="binary")
            with self.assertRaises(zds4.InvalidParameterError):
                self.device.limit_data(0, 1, 2 ** 28)
            _current, peak = tracemalloc.get_traced_memory()
        finally:
            tracemalloc.stop()
        self.assertLess(peak, 1 << 20)


if __name__ == "__main__":
    unittest.main()
