#!/usr/bin/env python3
"""The companion in the user's language: its help and its messages in
French from the French catalog, and in the C locale in English as written.
Argument: the lumora-cli program."""

import os
import subprocess
import sys
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "i18n"))
import po_files  # noqa: E402

PROGRAM = None
FRENCH = po_files.translations(TOP / "resources" / "po" / "fr.po")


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


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
