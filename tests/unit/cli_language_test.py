#!/usr/bin/env python3
"""The companion in the user's language: its help and its messages in
French from the French catalog, and in the C locale in English as written;
in a locale whose character set is not UTF-8, in that set's bytes.
Argument: the lumora-cli program."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "i18n"))
import po_files  # noqa: E402

PROGRAM = None
FRENCH = po_files.translations(TOP / "resources" / "po" / "fr.po")
GERMAN = po_files.translations(TOP / "resources" / "po" / "de.po")
JAPANESE = po_files.translations(TOP / "resources" / "po" / "ja.po")


def run(*args, language):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/tmp")}
    if language == "C":
        env.update(LC_ALL="C", LANGUAGE="fr")
    else:
        env.update(LC_ALL=f"{language}.UTF-8", LANGUAGE=language)
    return subprocess.run([PROGRAM, *args], env=env, capture_output=True, text=True, timeout=30)


class CompanionLanguageTest(unittest.TestCase):
    def test_help_and_a_usage_error_in_french(self):
        help_text = run("--help", language="fr")
        self.assertEqual(help_text.returncode, 0, help_text.stderr)
        # The introduction, the options and a command's description: each
        # French, by its first line.
        for english in ("Usage: lumora-cli [--trace]", "Options:\n", "List the device's volumes, one a line.\n"):
            wanted = next(text for key, text in FRENCH.items() if key.startswith(english))
            self.assertIn(wanted.splitlines()[0], help_text.stdout)
        self.assertNotIn("List the device's volumes", help_text.stdout)
        wrong = run("frobnicate", language="fr")
        self.assertEqual(wrong.returncode, 2)
        self.assertEqual(
            wrong.stderr,
            "lumora-cli: "
            + FRENCH["unknown command: {1}"].replace("{1}", "frobnicate")
            + "\n"
            + FRENCH["Try 'lumora-cli --help'."]
            + "\n",
        )

    def test_the_c_locale_speaks_english_as_written(self):
        wrong = run("frobnicate", language="C")
        self.assertEqual(wrong.stderr, "lumora-cli: unknown command: frobnicate\nTry 'lumora-cli --help'.\n")
        self.assertIn("List the device's volumes, one a line.\n", run("--help", language="C").stdout)


class CompanionCharsetTest(unittest.TestCase):
    """Locales made for the test (localedef into a folder of its own, found
    through LOCPATH), so that none need be installed."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.made = set()
        if shutil.which("localedef") is None:
            return
        for name, source, charset in (
            ("de_DE.ISO-8859-1", "de_DE", "ISO-8859-1"),
            ("ja_JP.EUC-JP", "ja_JP", "EUC-JP"),
        ):
            made = subprocess.run(
                ["localedef", "-i", source, "-f", charset, str(Path(cls.folder.name) / name)],
                capture_output=True,
                timeout=60,
            )
            if (Path(cls.folder.name) / name).is_dir() and made.returncode in (0, 1):
                cls.made.add(name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def run_in(self, locale, language, *args):
        if locale not in self.made:
            self.skipTest(f"localedef could not make {locale}")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/tmp"),
            "LOCPATH": self.folder.name,
            "LC_ALL": locale,
            "LANGUAGE": language,
        }
        return subprocess.run([PROGRAM, *args], env=env, capture_output=True, timeout=30)

    def test_japanese_in_euc_jp(self):
        wrong = self.run_in("ja_JP.EUC-JP", "ja", "frobnicate")
        self.assertEqual(wrong.returncode, 2)
        said = (
            "lumora-cli: "
            + JAPANESE["unknown command: {1}"].replace("{1}", "frobnicate")
            + "\n"
            + JAPANESE["Try 'lumora-cli --help'."]
            + "\n"
        )
        self.assertEqual(wrong.stderr, said.encode("euc-jp"))

    def test_german_in_latin_1_with_a_question_mark_for_what_it_lacks(self):
        help_text = self.run_in("de_DE.ISO-8859-1", "de", "--help")
        self.assertEqual(help_text.returncode, 0, help_text.stderr)
        wanted = next(text for key, text in GERMAN.items() if key.startswith("List the device's volumes, one a line."))
        self.assertIn(wanted.splitlines()[0].encode("latin-1", errors="replace"), help_text.stdout)
        # A command word in Japanese, told back in German: its characters
        # are not in the set.
        wrong = self.run_in("de_DE.ISO-8859-1", "de", "\u540d\u524d")
        self.assertEqual(wrong.returncode, 2)
        said = "lumora-cli: " + GERMAN["unknown command: {1}"].replace("{1}", "??") + "\n"
        self.assertEqual(wrong.stderr.split(b"\n")[0] + b"\n", said.encode("latin-1"))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
