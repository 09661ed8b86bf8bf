#!/usr/bin/env python3
"""The catalog compiler: what a translator's .po holds becomes the program's
tables as the program looks them up. The catalog is msgfmt's to read: only
finished entries go in (not the header, a fuzzy, an untranslated or an
obsolete one), escapes arrive as the characters they stand for, a context
is part of its text's key, a counting text keeps every form; the tables are
sorted by the bytes the lookup compares, the plural rule is the catalog's
own, and the C++ it writes compiles. A catalog msgfmt refuses is refused.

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
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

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

msgid "{1} file"
msgid_plural "{1} files"
msgstr[0] "{1} файл"
msgstr[1] "{1} файла"
msgstr[2] "{1} файлов"

#, fuzzy
msgid "{1} folder"
msgid_plural "{1} folders"
msgstr[0] "{1} папка"
msgstr[1] "{1} папки"
msgstr[2] "{1} папок"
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
                "menu\x04Copy": "Kopieren (Menü)",
            },
        )
        self.assertEqual(po_files.plural_translations(self.po), {"{1} file": ["{1} файл", "{1} файла", "{1} файлов"]})
        self.assertEqual(po_files.fuzzy_keys(self.po), {"Apply", "{1} folder"})

    def test_a_catalog_msgfmt_refuses_is_refused(self):
        # A translation that drops the English's line end is msgfmt --check's to catch.
        self.po.write_text(
            'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n' 'msgid "Line\\n"\nmsgstr "Zeile"\n',
            encoding="utf-8",
        )
        with self.assertRaises(po_files.CatalogError):
            po_files.translations(self.po)

    def test_the_table_is_sorted_as_the_lookup_compares_and_compiles(self):
        output = self.folder / "catalogs.cpp"
        po_to_catalog.main(str(output), [str(self.po)])
        text = output.read_text(encoding="utf-8")
        order = [
            text.index(f'{{"{english}')
            for english in ("A\\0121", "Refresh", "Tab\\011here", "menu\\004Copy", "Ünïcode")
        ]
        self.assertEqual(order, sorted(order), "the entries in the order of their UTF-8 bytes")
        self.assertIn('const Catalog kDe{"de", kDeEntries, 5, kDePlurals, 1, DePluralForm};', text)
        self.assertIn("n%10==1 && n%100!=11 ? 0", text)
        compiled = subprocess.run(
            [
                CXX,
                "-std=c++17",
                "-fsyntax-only",
                "-Wall",
                "-Wextra",
                "-Wpedantic",
                "-Wshadow",
                "-Wconversion",
                "-Werror",
                f"-I{TOP}",
                "-x",
                "c++",
                str(output),
            ],
            capture_output=True,
            text=True,
        )
        self.assertEqual(compiled.returncode, 0, compiled.stderr)

    def test_a_catalog_without_a_finished_entry_counts_none(self):
        self.po.write_text(
            'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
            '#, fuzzy\nmsgid "Apply"\nmsgstr "Übernehmen"\n',
            encoding="utf-8",
        )
        output = self.folder / "catalogs.cpp"
        po_to_catalog.main(str(output), [str(self.po)])
        self.assertIn('const Catalog kDe{"de", kDeEntries, 0, kDePlurals, 0, DePluralForm};', output.read_text("utf-8"))


if __name__ == "__main__":
    unittest.main()
