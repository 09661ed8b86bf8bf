"""The program's own command line: --help and --version print and end,
anything else it does not know is wrong usage, and none of them opens a
window or a socket. Runs with no display at all; as root, also in a network
namespace of its own, so that a start that went wrong could reach no network.
In German and Japanese the usage and its errors are in the catalogs' words,
read from the catalogs themselves."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "i18n"))
import po_files  # noqa: E402

PROGRAM = sys.argv[1]
DESCRIPTION = (
    "Varnel Lumora Utility: finds the storage devices on the local networks, lists them,\n"
    "changes their IP settings, maps their volumes to drive letters and opens their web\n"
    "interface. A plain start opens the window and searches every local network."
)
UNEXPECTED = "unexpected argument '{1}'"
TOOLKIT_OPTIONS = "The toolkit's options, for the window:\n"
LANGUAGE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")
LOCALES = {"de": "de_DE.UTF-8", "ja": "ja_JP.UTF-8"}


def run(*args, language=None):
    hidden = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM") + LANGUAGE_VARIABLES
    environment = {k: v for k, v in os.environ.items() if k not in hidden}
    if language is not None:
        environment.update(LANGUAGE=language, LC_ALL=LOCALES[language])
    prefix = ["unshare", "--net"] if os.geteuid() == 0 and shutil.which("unshare") else []
    result = subprocess.run(
        prefix + [PROGRAM, *args], capture_output=True, text=True, timeout=20, env=environment, stdin=subprocess.DEVNULL
    )
    return result.returncode, result.stdout, result.stderr


def main():
    cases = [
        (("--help",), 0, "stdout", "Usage:"),
        (("-h",), 0, "stdout", "--version"),
        (("--version",), 0, "stdout", "lumora 4.8.0.0"),
        (("-V",), 0, "stdout", "lumora 4.8.0.0"),
        # The toolkit's options are the window's, not wrong usage.
        (("-platform", "offscreen", "-style=fusion", "-reverse", "--version"), 0, "stdout", "lumora 4.8.0.0"),
        (("--help-all",), 0, "stdout", "-platform"),
        (("--bogus",), 2, "stderr", "Unknown option 'bogus'"),
        (("extra",), 2, "stderr", "unexpected argument 'extra'"),
    ]
    failed = 0
    for args, status, stream, expected in cases:
        code, out, err = run(*args)
        text = out if stream == "stdout" else err
        if code != status or expected not in text:
            failed += 1
            print(f"FAIL lumora {' '.join(args)}: status {code}, stdout {out!r}, stderr {err!r}")
        elif stream == "stderr" and "Usage:" not in err:
            failed += 1
            print(f"FAIL lumora {' '.join(args)}: no usage on standard error")
    language_cases, language_failed = check_languages()
    total, failed = len(cases) + language_cases, failed + language_failed
    print(f"{total - failed} passed, {failed} failed")
    return 1 if failed else 0


def translated(catalog, language, english):
    """The catalog's own translation of the text that starts as `english`,
    or None (said) when the catalog has none yet."""
    text = next((t for key, t in catalog.items() if key.startswith(english)), None)
    if not text:
        print(f"FAIL {language}.po has no translation of {english.splitlines()[0]!r}")
    return text


def check_languages():
    """--help, --help-all and a wrong argument in each language: the
    program's texts as its catalog has them, and none left in English."""
    count = failed = 0
    for language in LOCALES:
        catalog = po_files.translations(TOP / "resources" / "po" / f"{language}.po")
        _, out, _ = run("--help", language=language)
        _, all_out, _ = run("--help-all", language=language)
        code, _, err = run("extra", language=language)
        checks = [
            ("--help", DESCRIPTION, lambda t: t.splitlines()[0], out),
            ("--help-all", TOOLKIT_OPTIONS, lambda t: t.splitlines()[0], all_out),
            ("extra", UNEXPECTED, lambda t: "lumora: " + t.replace("{1}", "extra"), err),
        ]
        for name, english, wanted_of, text in checks:
            count += 1
            wanted = translated(catalog, language, english)
            if wanted is None:
                failed += 1
            elif wanted_of(wanted) not in text or wanted_of(english) in text:
                failed += 1
                print(f"FAIL LANGUAGE={language} lumora {name}: {text!r} lacks {wanted_of(wanted)!r}")
        count += 1
        if code != 2:
            failed += 1
            print(f"FAIL LANGUAGE={language} lumora extra: status {code}")
    return count, failed


if __name__ == "__main__":
    sys.exit(main())
