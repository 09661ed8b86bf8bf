"""The Windows program under wine in every language of the catalogs, one
program after another in one wine session (LANG set for each): each finds
the device and asks it when its row is clicked, shows texts of its own (none
the same as in English or another language), and leaves a screenshot,
win32-window-CODE.png, under build/lab-artifacts/."""

import os
import subprocess
import sys
import time
import unittest
from contextlib import contextmanager
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import languages  # noqa: E402
import window_session  # noqa: E402
import wine_session  # noqa: E402
import xdisplay  # noqa: E402
import xpixels  # noqa: E402
from window_session import TITLE, wait_for  # noqa: E402

TOP = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build")).resolve()
WINDOWS_BUILD_DIR = Path(os.environ.get("LUMORA_WINDOWS_BUILD_DIR", TOP / "build-windows")).resolve()
PROGRAM = WINDOWS_BUILD_DIR / "ui" / "win32" / "lumora.exe"
ARTIFACTS = BUILD_DIR / "lab-artifacts"
TOOLS = ("wine", "wineserver", "Xvfb", "xdotool", "import", "xdpyinfo")
# The first row of the device table, in the window's client pixels.
FIRST_ROW = (60, 50)
# The C locale: wine's English, whatever the test was started in.
ENGLISH = "C"


def volume_questions(device):
    """How many times the device was asked for its volumes at its address."""
    wanted = bytes(map(int, device.address.split(".")))
    return sum(1 for d in device.received() if d[:1] == b"\x03" and d[21] == 3 and d[17:21] == wanted)


def click_until_asked(display, window, device, tries=3):
    """Clicks the first row until the device is asked for its volumes: a
    click before the search has listed the row selects nothing."""
    for _ in range(tries):
        asked = volume_questions(device)
        display.click(window, *FIRST_ROW)
        if wait_for(lambda: volume_questions(device) > asked, timeout=10):
            return True
    return False


def start_searched(session, display, language, first):
    """Starts the window in `session` in `language` and returns the process,
    the window's id and its scale once its start-up discovery is over. On a
    loaded machine the device's answer may come after the search has ended,
    whose line then stays: such a window is shown in a screenshot and gets
    one more start."""
    env = dict(session.env, LANG=f"{language}.UTF-8", LC_ALL=f"{language}.UTF-8")
    for start in (1, 2):
        command = session.command(PROGRAM) if first and start == 1 else session.further_command(PROGRAM)
        with open(session.lab.workdir / f"lumora-exe-{language}.stderr", "w") as log:
            program = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        window = display.find_window(TITLE, timeout=90)
        if window is None:
            end(program)
            raise AssertionError(f"the window did not appear ({language})")
        scale, size = wine_session.window_scale(display, window)
        # Wine may show the window only after its search is over, so the
        # line may never be seen shown: the clicks that follow wait for the
        # row.
        window_session.wait_for_progress_line(display, window, "shown", timeout=20, scale=scale)
        if window_session.wait_for_progress_line(display, window, "hidden", timeout=60, scale=scale):
            # Measured again once the window has settled into its size.
            return (program, window, wine_session.window_scale(display, window)[0])
        display.screenshot(ARTIFACTS / f"win32-window-{language}-not-searched-{start}.png", window)
        end(program)
        print(f"the search of the window in {language} did not end (start {start}, {size})", file=sys.stderr)
    raise AssertionError(f"the window's start-up discovery did not end ({language}, {size})")


def end(program):
    if program.poll() is None:
        program.kill()
        program.wait(timeout=10)


@contextmanager
def window_in(session, display, language, first):
    """Runs the window in `session` in `language`: the first program starts
    the session, the others join it. Yields the process and the window's id
    once its start-up discovery is over, and its size against the template's
    at 96 dpi: the dialog font, and with it the window, grows in the
    languages whose characters need a larger face."""
    program, window, scale = start_searched(session, display, language, first)
    try:
        yield program, window, scale
    finally:
        end(program)


class Win32LanguagesLabTest(unittest.TestCase):
    def test_the_window_under_wine_in_every_language_lists_and_asks_the_device_in_texts_of_its_own(self):
        codes = languages.catalog_languages()
        self.assertTrue(codes, "no language listed")
        fingerprints = {}
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display, wine_session.wine_session(
            lab, display.env()
        ) as session:
            device = lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup")
            for index, language in enumerate([ENGLISH, *codes]):
                with self.subTest(language=language), window_in(session, display, language, index == 0) as (
                    program,
                    window,
                    scale,
                ):
                    if index == 0:
                        outside = wine_session.outside_the_lab(lab, session.prefix)
                        self.assertIsNotNone(outside, "no process of the wine session found")
                        self.assertEqual(outside, [], "wine processes outside the lab")
                    self.assertTrue(
                        click_until_asked(display, window, device), f"a click did not ask the device ({language})"
                    )
                    time.sleep(0.5)
                    with xpixels.XPixels(display.name) as pixels:
                        fingerprints[language] = languages.text_fingerprint(pixels, window, scale)
                    if language != ENGLISH:
                        display.screenshot(ARTIFACTS / f"win32-window-{language}.png", window)
                    display.key(window, "Escape")
                    self.assertEqual(program.wait(timeout=20), 0)
            # Every program of the session ran in the lab, the last one too.
            self.assertFalse(wine_session.outside_the_lab(lab, session.prefix), "wine processes outside the lab")
        languages.check_windows(self, fingerprints, [ARTIFACTS / f"win32-window-{code}.png" for code in codes])


def main():
    return wine_session.run_lab_module(__name__, "win32 languages lab test", BUILD_DIR, PROGRAM, TOOLS)


if __name__ == "__main__":
    sys.exit(main())
