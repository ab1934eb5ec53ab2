"""Buffered point texts and binary values read the same as lists and as numpy
arrays, whatever the bytes: a number where the text is one, None or NaN elsewhere."""

import math
import random
import struct
import unittest

from zds4 import _points

try:
    import numpy
except ImportError:
    numpy = None

TEXTS = {
    11: [b"+123.456789", b"-999.999999", b"+000.000000", b"-000.000001", b"+999.999999", b"+000.000001",
         b"ALARM      ", b"+12.4567890", b"+123,456789", b"*123.456789", b"+12a.456789", b"+123.45678 ",
         b"\x00" * 11, b"-123.4567:9", b"+123/456789"],
    12: [b"+0123.456789", b"-9999.999999", b"+0000.000000", b"-0000.000001", b"+123.4567890", b"OVER        ",
         b"+0123.45678/"],
}


def same(listed, arrayed):
    return all((a is None and math.isnan(b)) or a == b for a, b in zip(listed, arrayed, strict=True))


class Points(unittest.TestCase):
    def test_text_list_reads_only_measurement_texts(self):
        self.assertEqual(_points.text_list(b"".join(TEXTS[11][:4]) + b"ALARM      ", 5, 11),
                         [123.456789, -999.999999, 0.0, -0.000001, None])

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_arrays_hold_the_numbers_the_lists_hold(self):
        generator = random.Random(7)
        for width, odd in TEXTS.items():
            texts = list(odd)
            digits = width - 8
            # Random texts across whole chunks, with the odd texts mixed in.
            for _ in range(40000):
                whole = generator.randrange(10 ** digits)
                texts.append(b"%c%0*d.%06d" % (generator.choice(b"+-"), digits, whole, generator.randrange(10 ** 6)))
            generator.shuffle(texts)
            with self.subTest(width=width):
                data = b"".join(texts)
                listed = _points.text_list(data, len(texts), width)
                self.assertTrue(same(listed, _points.text_array(numpy, data, len(texts), width)))
        values = [0, 1, -1, 2 ** 31 - 1, -2 ** 31, 123456789, -999999999]
        values += [generator.randrange(-2 ** 31, 2 ** 31) for _ in range(1000)]
        data = struct.pack(f">{len(values)}i", *values)
        listed = _points.binary_list(data, len(values))
        self.assertEqual(listed, [_points.binary_value(data[i:i + 4]) for i in range(0, len(data), 4)])
        self.assertTrue(same(listed, _points.binary_array(numpy, data, len(values))))


if __name__ == "__main__":
    unittest.main()
