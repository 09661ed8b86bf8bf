"""The window in every language of the catalogs, one after another in one
lab: each finds the device and asks it when its row is clicked, shows texts
of its own (none the same as in English or another language), and leaves a
screenshot, main-window-CODE.png, under build/lab-artifacts/."""

import os
import shutil
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import languages  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402
import xpixels  # noqa: E402
from window_session import wait_for  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
ARTIFACTS = BUILD_DIR / "lab-artifacts"
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
SKIP_CODE = 77
# The first row of the device table, in the window's pixels.
FIRST_ROW = (60, 48)
# The C locale: the program's own English, whatever the test was started in.
ENGLISH = "C"


def volume_questions(device):
    """How many times the device was asked for its volumes at its address."""
    wanted = bytes(map(int, device.address.split(".")))
    return sum(1 for d in device.received() if d[:1] == b"\x03" and d[21] == 3 and d[17:21] == wanted)


class LanguagesLabTest(unittest.TestCase):
    def test_the_window_in_every_language_lists_and_asks_the_device_in_texts_of_its_own(self):
        codes = languages.catalog_languages()
        self.assertTrue(codes, "no language listed")
        fingerprints = {}
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            device = lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup")
            for language in [ENGLISH, *codes]:
                with self.subTest(language=language), window_session.running_window(
                    lab, display, PROGRAM, language=language
                ) as (program, window):
                    asked = volume_questions(device)
                    display.click(window, *FIRST_ROW)
                    self.assertTrue(
                        wait_for(lambda: volume_questions(device) > asked, timeout=10),
                        f"a click did not ask the device ({language})",
                    )
                    time.sleep(0.5)
                    with xpixels.XPixels(display.name) as pixels:
                        fingerprints[language] = languages.text_fingerprint(pixels, window)
                    if language != ENGLISH:
                        display.screenshot(ARTIFACTS / f"main-window-{language}.png", window)
                    display.key(window, "Escape")
                    self.assertEqual(program.wait(timeout=10), 0)
        languages.check_windows(self, fingerprints, [ARTIFACTS / f"main-window-{code}.png" for code in codes])


def main():
    needed = ("Xvfb", "xdotool", "import", "xdpyinfo")
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print(f"languages lab test skipped: it needs {', '.join(needed)} (missing: {missing})")
        return SKIP_CODE
    return lablib.run_lab_module(__name__, BUILD_DIR, tools=("ui/qt/lumora", "tools/devsim/lumora-devsim"))


if __name__ == "__main__":
    sys.exit(main())
