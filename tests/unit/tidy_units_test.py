#!/usr/bin/env python3
"""The key under which scripts/tidy_units.py keeps a unit's pass: it changes
with whatever the unit reads (a header it includes, a comment that may hold
a NOLINT mark, its compile command) and with what every unit shares, and it
stays for the same unit read again and for the same tree in another folder;
whether what the unit reads is found by preprocessing it or from the build's
own record of it.

    tidy_units_test.py CXX"""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOP = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "scripts"))
import tidy_units  # noqa: E402

CXX = sys.argv.pop(1) if len(sys.argv) > 1 else "c++"


class KeyFromPreprocessing(unittest.TestCase):
    """The key's cases, with what the unit reads found by preprocessing it."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.checkout = self.tree_in(pathlib.Path(self.scratch.name))

    def tearDown(self):
        self.scratch.cleanup()

    @staticmethod
    def tree_in(checkout):
        """A unit and its header, built in a folder inside the checkout and
        named by full paths, as CMake's compile commands have them."""
        (checkout / "build").mkdir()
        (checkout / "unit.cpp").write_text('#include "part.h"\nint Unit() { return Part(); }\n')
        (checkout / "part.h").write_text("inline int Part() { return 1; }\n")
        return checkout

    def files_read(self, entry, arguments):
        return None

    def key(self, flags=(), shared=b"shared", checkout=None):
        checkout = checkout or self.checkout
        unit = str(checkout / "unit.cpp")
        arguments = [CXX, *flags, "-MD", "-MT", "unit.o", "-MF", "unit.o.d", "-o", "unit.o", "-c", unit]
        entry = {"directory": str(checkout / "build"), "file": unit, "arguments": arguments}
        return tidy_units.unit_key(entry, shared, checkout, self.files_read(entry, arguments))

    def test_the_key_follows_what_the_unit_reads(self):
        first = self.key()
        self.assertEqual(self.key(), first, "the same unit read again")
        changes = {
            "a header's text": ("part.h", "inline int Part() { return 2; }\n"),
            "a header's comment": ("part.h", "inline int Part() { return 1; } // NOLINT\n"),
            "the unit's comment": ("unit.cpp", '#include "part.h"\nint Unit() { return Part(); } // NOLINT\n'),
        }
        for name, (file, text) in changes.items():
            with self.subTest(name):
                kept = (self.checkout / file).read_text()
                (self.checkout / file).write_text(text)
                self.assertNotEqual(self.key(), first)
                (self.checkout / file).write_text(kept)
        self.assertNotEqual(self.key(flags=["-DLEVEL=2"]), first, "another compile command")
        self.assertNotEqual(self.key(shared=b"another clang-tidy"), first, "another shared ground")
        self.assertEqual(self.key(), first, "back as it was")

    def test_the_same_tree_in_another_folder_keeps_its_key(self):
        here = self.key()
        with tempfile.TemporaryDirectory() as elsewhere:
            clone = self.tree_in(pathlib.Path(elsewhere))
            self.assertEqual(self.key(checkout=clone), here)
            (clone / "part.h").write_text("inline int Part() { return 2; }\n")
            self.assertNotEqual(self.key(checkout=clone), here, "the clone changed")


class KeyFromTheBuildsRecord(KeyFromPreprocessing):
    """The same cases, with what the unit reads taken from ninja's record of
    the unit's last compile."""

    def files_read(self, entry, arguments):
        build = pathlib.Path(entry["directory"])
        (build / "build.ninja").write_text(
            f"rule cxx\n  command = {' '.join(arguments)}\n  depfile = unit.o.d\n  deps = gcc\n"
            f"build unit.o: cxx {entry['file']}\n"
        )
        subprocess.run(["ninja", "-C", str(build)], check=True, capture_output=True)
        read = tidy_units.files_read(build)["unit.o"]
        self.assertIn(entry["file"], read)
        return read

    def test_a_record_out_of_date_is_not_taken(self):
        """Ninja's record stands only for the object it was made with: one
        written since, or gone, leaves the unit to be preprocessed."""
        build = self.checkout / "build"

        def written_since(obj):
            later = obj.stat().st_mtime + 10
            os.utime(obj, (later, later))

        for name, change in {"the object written since": written_since, "the object gone": pathlib.Path.unlink}.items():
            with self.subTest(name):
                self.key()
                change(build / "unit.o")
                self.assertNotIn("unit.o", tidy_units.files_read(build))


class PreprocessingCommandTest(unittest.TestCase):
    def test_the_preprocessing_writes_no_output_of_the_build(self):
        command = tidy_units.preprocessing_command(
            {"arguments": [CXX, "-MD", "-MT", "a.o", "-MF", "a.o.d", "-o", "a.o", "-c", "a.cpp"]}
        )
        self.assertEqual(command, [CXX, "a.cpp", "-E", "-C", "-o", "-"])


if __name__ == "__main__":
    unittest.main()
