#!/usr/bin/env python3
"""The catalog compiler: what a translator's .po holds becomes the program's
table as the program looks it up. Only finished entries go in (not the
header, a fuzzy, an untranslated or an obsolete one, nor one with a context,
which the program never asks by); escapes arrive as the characters they
stand for; the table is sorted by the bytes the lookup compares, and the
C++ it writes compiles.

    catalog_compiler_test.py CXX"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "i18n"))
import po_files  # noqa: E402
import po_to_catalog  # noqa: E402

CXX = sys.argv.pop(1) if len(sys.argv) > 1 else "c++"

CATALOG = r"""msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Refresh"
msgstr "Aktualisieren"

#, fuzzy
msgid "Apply"
msgstr "Übernehmen"

msgid "Exit"
msgstr ""

msgctxt "menu"
msgid "Copy"
msgstr "Kopieren (Menü)"

#~ msgid "Old"
#~ msgstr "Alt"

#, c-format
msgid "Tab\there, \"quoted\", back\\slash,\n"
"a second line"
msgstr "Tab\thier, „zitiert“, Rück\\strich,\n"
"eine zweite Zeile"

msgid "Ünïcode first"
msgstr "Zuerst Ünïcode"

msgid "A\n1"
msgstr "B\n2"
"""


class CatalogCompilerTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="lumora-catalog-")
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)
        self.po = self.folder / "de.po"
        self.po.write_text(CATALOG, encoding="utf-8")

    def test_only_finished_entries_go_in_with_their_escapes_read(self):
        self.assertEqual(
            po_files.translations(self.po),
            {
                "Refresh": "Aktualisieren",
                'Tab\there, "quoted", back\\slash,\na second line': "Tab\thier, „zitiert“, Rück\\strich,\n"
                "eine zweite Zeile",
                "Ünïcode first": "Zuerst Ünïcode",
                "A\n1": "B\n2",
            },
        )

    def test_the_table_is_sorted_as_the_lookup_compares_and_compiles(self):
        output = self.folder / "catalogs.cpp"
        po_to_catalog.main(str(output), [str(self.po)])
        text = output.read_text(encoding="utf-8")
        order = [text.index(f'{{"{english}') for english in ("A\\0121", "Refresh", "Tab\\011here", "Ünïcode")]
        self.assertEqual(order, sorted(order), "the entries in the order of their UTF-8 bytes")
        self.assertIn('const Catalog kDe{"de", kDeEntries, 4};', text)
        compiled = subprocess.run(
            [CXX, "-std=c++17", "-fsyntax-only", "-Wall", "-Werror", f"-I{TOP}", "-x", "c++", str(output)],
            capture_output=True,
            text=True,
        )
        self.assertEqual(compiled.returncode, 0, compiled.stderr)

    def test_a_catalog_without_a_finished_entry_counts_none(self):
        self.po.write_text('msgid ""\nmsgstr ""\n\n#, fuzzy\nmsgid "Apply"\nmsgstr "Übernehmen"\n', encoding="utf-8")
        output = self.folder / "catalogs.cpp"
        po_to_catalog.main(str(output), [str(self.po)])
        self.assertIn('const Catalog kDe{"de", kDeEntries, 0};', output.read_text(encoding="utf-8"))


if __name__ == "__main__":
    unittest.main()
