#!/usr/bin/env python3
"""The key under which scripts/tidy_units.py keeps a unit's pass: it changes
with whatever the unit reads (a header it includes, a comment that may hold
a NOLINT mark, its compile command) and with what every unit shares, and it
stays for the same unit read again.

    tidy_units_test.py CXX"""

import pathlib
import sys
import tempfile
import unittest

TOP = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "scripts"))
import tidy_units  # noqa: E402

CXX = sys.argv.pop(1) if len(sys.argv) > 1 else "c++"


class UnitKeyTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.scratch.name)
        (self.folder / "unit.cpp").write_text('#include "part.h"\nint Unit() { return Part(); }\n')
        (self.folder / "part.h").write_text("inline int Part() { return 1; }\n")

    def tearDown(self):
        self.scratch.cleanup()

    def key(self, flags=(), shared=b"shared"):
        arguments = [CXX, *flags, "-MD", "-MT", "unit.o", "-MF", "unit.o.d", "-o", "unit.o", "-c", "unit.cpp"]
        entry = {"directory": str(self.folder), "file": "unit.cpp", "arguments": arguments}
        return tidy_units.unit_key(entry, shared)

    def test_the_key_follows_what_the_unit_reads(self):
        first = self.key()
        self.assertEqual(self.key(), first, "the same unit read again")
        changes = {
            "a header's text": lambda: (self.folder / "part.h").write_text("inline int Part() { return 2; }\n"),
            "a header's comment": lambda: (self.folder / "part.h").write_text(
                "inline int Part() { return 1; } // NOLINT\n"
            ),
            "the unit's comment": lambda: (self.folder / "unit.cpp").write_text(
                '#include "part.h"\nint Unit() { return Part(); } // NOLINT\n'
            ),
        }
        for name, change in changes.items():
            with self.subTest(name):
                unit = (self.folder / "unit.cpp").read_text()
                part = (self.folder / "part.h").read_text()
                change()
                self.assertNotEqual(self.key(), first)
                (self.folder / "unit.cpp").write_text(unit)
                (self.folder / "part.h").write_text(part)
        self.assertNotEqual(self.key(flags=["-DLEVEL=2"]), first, "another compile command")
        self.assertNotEqual(self.key(shared=b"another clang-tidy"), first, "another shared ground")
        self.assertEqual(self.key(), first, "back as it was")

    def test_the_same_tree_in_another_place_keeps_its_key(self):
        def key_in(checkout):
            # As CMake writes it: a build folder inside the checkout, the
            # unit named by its full path.
            (checkout / "build").mkdir(exist_ok=True)
            arguments = [CXX, "-o", "unit.o", "-c", str(checkout / "unit.cpp")]
            entry = {"directory": str(checkout / "build"), "file": str(checkout / "unit.cpp"), "arguments": arguments}
            return tidy_units.unit_key(entry, b"shared", checkout)

        here = key_in(self.folder)
        with tempfile.TemporaryDirectory() as elsewhere:
            clone = pathlib.Path(elsewhere)
            for name in ("unit.cpp", "part.h"):
                (clone / name).write_text((self.folder / name).read_text())
            self.assertEqual(key_in(clone), here)
            (clone / "part.h").write_text("inline int Part() { return 2; }\n")
            self.assertNotEqual(key_in(clone), here, "the clone changed")

    def test_the_preprocessing_writes_no_output_of_the_build(self):
        command = tidy_units.preprocessing_command(
            {"arguments": [CXX, "-MD", "-MT", "a.o", "-MF", "a.o.d", "-o", "a.o", "-c", "a.cpp"]}
        )
        self.assertEqual(command, [CXX, "a.cpp", "-E", "-C", "-o", "-"])


if __name__ == "__main__":
    unittest.main()
