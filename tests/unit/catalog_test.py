#!/usr/bin/env python3
"""The catalogs as a translator must leave them: the template holds exactly
the texts the sources, templates and desktop files mark; every language of
LINGUAS has a catalog that msgfmt --check accepts, with every text (and
every context's and every plural form of it) translated, none fuzzy or left
over, each place {n} kept, and a text that ends a line (the companion's
help) still ending one."""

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
        wanted = po_files.template_texts(PO_DIR / "lumora.pot")
        self.assertEqual(sorted(languages()), sorted(p.stem for p in PO_DIR.glob("*.po")))
        for language in languages():
            with self.subTest(language=language):
                po = PO_DIR / f"{language}.po"
                try:
                    singular = po_files.translations(po)
                except po_files.CatalogError as refused:
                    self.fail(f"msgfmt --check: {refused}")
                plural = po_files.plural_translations(po)
                self.assertEqual(sorted(po_files.fuzzy_keys(po)), [], "fuzzy")
                translated = set(singular) | set(plural)
                self.assertEqual(sorted(set(wanted) - translated), [], "not translated")
                self.assertEqual(sorted(translated - set(wanted)), [], "no longer in the program")
                count, _ = po_files.plural_rule(po)
                for key, forms in plural.items():
                    self.assertEqual(len(forms), count, key)
                texts = [(key, text) for key, text in singular.items()]
                # Every form may be the one a number other than 1 takes.
                texts += [(key, form) for key, forms in plural.items() for form in forms]
                for key, text in texts:
                    english = wanted.get(key, key)
                    english = english[1] if isinstance(english, tuple) else po_files.split_key(english)[1]
                    self.assertEqual(po_files.places(text), po_files.places(english), key)
                    self.assertEqual(text.endswith("\n"), english.endswith("\n"), key)


if __name__ == "__main__":
    unittest.main()
