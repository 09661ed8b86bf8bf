#!/usr/bin/env python3
"""The catalogs as a translator must leave them: the template holds exactly
the texts the sources, templates and desktop files mark; every language of
LINGUAS has a catalog that msgfmt --check accepts, with every text
translated, none fuzzy or left over, each place {n} kept, and a text that
ends a line (the companion's help) still ending one."""

import subprocess
import sys
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "i18n"))
import extract_texts  # noqa: E402
import po_files  # noqa: E402

PO_DIR = TOP / "resources" / "po"


def languages():
    lines = (PO_DIR / "LINGUAS").read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


class CatalogTest(unittest.TestCase):
    def test_the_template_holds_what_the_program_marks(self):
        self.assertEqual(extract_texts.main([str(TOP), str(PO_DIR / "lumora.pot"), "--check"]), 0)

    def test_every_language_is_complete_and_keeps_places_and_lines(self):
        wanted = {e["msgid"] for e in po_files.read_po(PO_DIR / "lumora.pot") if e["msgid"]}
        self.assertEqual(sorted(languages()), sorted(p.stem for p in PO_DIR.glob("*.po")))
        for language in languages():
            with self.subTest(language=language):
                po = PO_DIR / f"{language}.po"
                checked = subprocess.run(
                    ["msgfmt", "--check", "-o", "/dev/null", str(po)], capture_output=True, text=True
                )
                self.assertEqual(checked.returncode, 0, checked.stderr)
                entries = [e for e in po_files.read_po(po) if e["msgid"]]
                self.assertEqual([e["msgid"] for e in entries if "fuzzy" in e["flags"]], [], "fuzzy")
                translated = po_files.translations(po)
                self.assertEqual(sorted(wanted - set(translated)), [], "not translated")
                self.assertEqual(sorted(set(translated) - wanted), [], "no longer in the program")
                for english, text in translated.items():
                    self.assertEqual(po_files.places(text), po_files.places(english), english)
                    self.assertEqual(text.endswith("\n"), english.endswith("\n"), english)


if __name__ == "__main__":
    unittest.main()
