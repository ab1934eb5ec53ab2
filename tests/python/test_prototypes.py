"""The generated prototypes against an independent reading of the header."""

import ctypes
import os
import re
import unittest
from pathlib import Path

import zds4
from zds4 import _api, _binding

SOURCE = Path(os.environ.get("ZDS4_SOURCE_DIR", Path(__file__).resolve().parents[2]))
HEADER = (SOURCE / "library" / "ZDS4_DLL.h").read_text()

# C spellings of the header, as a reader of it would name them.
C_TYPES = {
    "uint32_t": "uint32", "int32_t": "int32", "bool": "bool", "ZDS4_HANDLE": "handle",
    "ZDS4_HANDLE *": "handle_p", "uint32_t *": "uint32_p", "int32_t *": "int32_p",
    "const int32_t *": "const_int32_p", "double *": "double_p", "char *": "char_p",
    "const char *": "const_char_p", "const uint8_t *": "const_uint8_p", "void *": "handle",
    "BufferDataRequest *": "BufferDataRequest_p", "LimitDataRequest *": "LimitDataRequest_p",
    "ZDS4_MaintenanceLink *": "ZDS4_MaintenanceLink_p",
    "ZDS4_MaintenanceRequest *": "ZDS4_MaintenanceRequest_p",
}


def declared_functions():
    """name: (result type, argument types) of every declaration in the header."""
    text = re.sub(r"/\*.*?\*/", " ", HEADER, flags=re.S)
    found = {}
    for match in re.finditer(r"ZDS4_API\s+(\w+)\s+ZDS4_CALL\s+(\w+)\s*\(([^)]*)\)\s*;", text):
        result, name, arguments = match.groups()
        types = []
        for argument in arguments.split(","):
            argument = " ".join(argument.split())
            declared = re.match(r"(.*?)(\w+)$", argument).group(1).strip()
            declared = re.sub(r"\s*\*\s*", " *", declared).strip()
            types.append(C_TYPES[declared])
        found[name] = (C_TYPES[result], tuple(types))
    return found


def listed_exports():
    text = (SOURCE / "library" / "exports.inc").read_text()
    return {name: int(ordinal) for ordinal, name in re.findall(r"ZDS4_EXPORT\((\d+),\s*(\w+)\)", text)}


class Prototypes(unittest.TestCase):
    def test_every_export_has_the_header_types_and_its_ordinal(self):
        declared = declared_functions()
        exports = listed_exports()
        self.assertEqual(set(declared), set(exports))
        self.assertEqual(set(_api.PROTOTYPES), set(exports))
        for name, (ordinal, result, arguments) in _api.PROTOTYPES.items():
            with self.subTest(name=name):
                self.assertEqual(ordinal, exports[name])
                self.assertEqual((result, arguments), declared[name])

    def test_loaded_functions_carry_the_declared_ctypes(self):
        library = _binding.library()
        for name, (_ordinal, result, arguments) in _api.PROTOTYPES.items():
            with self.subTest(name=name):
                function = getattr(library, name)
                self.assertIs(function.restype, _binding.ctypes_type(result))
                self.assertEqual(list(function.argtypes), [_binding.ctypes_type(a) for a in arguments])

    def test_records_have_the_c_layout(self):
        for name, record in (("BufferDataRequest", _binding.BufferDataRequest),
                             ("LimitDataRequest", _binding.LimitDataRequest),
                             ("ZDS4_MaintenanceLink", _binding.MaintenanceLink),
                             ("ZDS4_MaintenanceRequest", _binding.MaintenanceRequest)):
            size, _alignment, fields = _api.STRUCTS[name]
            with self.subTest(record=name):
                self.assertEqual(ctypes.sizeof(record), size)
                for field, _kind, offset in fields:
                    self.assertEqual(getattr(record, field).offset, offset, field)

    def test_a_method_for_each_setting_function(self):
        self.assertEqual(len(_api.SETTINGS), 110)
        for name in _api.SETTINGS:
            with self.subTest(name=name):
                method = getattr(zds4.Device, zds4.snake_case(name))
                self.assertTrue(method.__doc__.startswith(name + ": "), method.__doc__)
        # The memory copy's three values each have their own limits.
        self.assertIn("Limits source 0 to 15, destination 0 to 15, command 0 to 2.", zds4.Device.exec_mem_copy.__doc__)
        # What the values are, where the table of meanings knows it.
        self.assertIn("Values: a number of points.", zds4.Device.buffer_store_num.__doc__)

    def test_snake_case_names(self):
        for name, expected in (("ZDS4_HeadSetupMode", "head_setup_mode"),
                               ("ZDS4_SysRs232cBaudrate", "sys_rs232c_baudrate"),
                               ("ZDS4_GetLowerLimit1JudgeCount", "get_lower_limit1_judge_count"),
                               ("ZDS4_HeadHMeasureMode", "head_h_measure_mode")):
            self.assertEqual(zds4.snake_case(name), expected)
        names = [zds4.snake_case(n) for n in _api.SETTINGS]
        self.assertEqual(len(names), len(set(names)))


if __name__ == "__main__":
    unittest.main()
