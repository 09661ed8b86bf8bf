"""The Windows program under wine in the lab: the native window on a private
X display, with simulated devices answering over real multicast. The wine
session (its wineserver, which makes every socket, and a prefix of its own)
starts inside the lab's program namespace and is used nowhere else; the test
checks that every process of it is there. Screenshots go to
build/lab-artifacts/."""

import json
import os
import subprocess
import sys
import time
import unittest
from contextlib import contextmanager
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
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
TOOLS = ("wine", "wineserver", "Xvfb", "xdotool", "xev", "import", "xdpyinfo")

# The first row of the device table, in the window's client pixels (no
# window manager: the X window is the client area): the table's top at 13
# dialog units, its header, then half a row.
FIRST_ROW = (60, 50)
# The last part of the address field and the Apply button, from the template
# in dialog units of 6 x 12 pixels.
ADDRESS_LAST_PART = (213, 164)
APPLY_BUTTON = (370, 214)
CONFIG_BUTTON = (377, 112)
# A row of pixels on the blue just left of the Refresh button (229 units
# from the left, 49 from the top), where its focus ring runs.
REFRESH_RING_LEFT = (338, 84, 6, 1)

# The device table's place, in dialog units, and its first column's width
# in pixels at 96 dpi (with the header's divider line).
DEVICE_TABLE = (8, 13)
NAME_COLUMN = 94 + 1
REFRESH_BUTTON = (229, 49, 45, 14)
WHITE = b"\xff\xff\xff"


def header_dividers(pixels, window, unit):
    """The x positions, from the device table's left edge, of the vertical
    lines that run down its header: the column dividers (past the table's
    own border)."""
    left, top = round(DEVICE_TABLE[0] * unit[0]), round(DEVICE_TABLE[1] * unit[1])
    width = round(216 * unit[0])
    # Rows inside the header at any density, above and below its texts too.
    rows = pixels.pixels(window, (left, top + 4, width, round(10 * unit[1] / 1.5)))
    dark = [[sum(row[i : i + 3]) < 600 for i in range(0, len(row), 4)] for row in rows]
    return [x for x in range(round(8 * unit[0]), width) if all(line[x] for line in dark)]


def ring_width_left_of_refresh(pixels, window, unit):
    """How many white pixels run just left of the Refresh button, on its middle row."""
    x = round(REFRESH_BUTTON[0] * unit[0])
    y = round((REFRESH_BUTTON[1] + REFRESH_BUTTON[3] / 2) * unit[1])
    span = round(4 * unit[0])
    row = pixels.pixels(window, (x - span, y, span, 1))[0]
    return sum(1 for i in range(0, len(row), 4) if row[i : i + 3] == WHITE)


def asked_by_address(device, address=None):
    """The questions (and, with an address given, the orders) that named
    `device` at its first address or at `address`, by sub-code."""
    wanted = bytes(map(int, (address or device.address).split(".")))
    kinds = (b"\x03", b"\x05") if address else (b"\x03",)
    return [d[21] for d in device.received() if d[:1] in kinds and d[17:21] == wanted]


@contextmanager
def wine_window(lab, display, dpi=96, language=None):
    """Starts the window under wine in `lab`'s program namespace, with a
    session of its own at `dpi`, in `language` when given (else the
    test's); checks that every process of it runs there, and yields the
    process and the window's id."""
    with wine_session.wine_session(lab, display.env(), dpi=dpi) as session, open(
        lab.workdir / "lumora-exe.stderr", "w"
    ) as log:
        env = dict(session.env, LANG=f"{language}.UTF-8", LC_ALL=f"{language}.UTF-8") if language else session.env
        program = subprocess.Popen(session.command(PROGRAM), env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            window = display.find_window(TITLE, timeout=90)
            if window is None:
                raise AssertionError("the window did not appear")
            outside = wine_session.outside_the_lab(lab, session.prefix)
            if outside is None:
                raise AssertionError("no process of the wine session found")
            if outside:
                raise AssertionError(f"wine processes {outside} are outside the lab")
            scale, size = wine_session.window_scale(display, window)
            # On screen at once, searching.
            if not window_session.wait_for_progress_line(display, window, "shown", timeout=60, scale=scale):
                display.screenshot(ARTIFACTS / f"win32-window-not-searching-{dpi}dpi.png", window)
                raise AssertionError(f"the window is not searching (at {dpi} dpi, {size})")
            if dpi == 96:
                display.screenshot(ARTIFACTS / "win32-window-searching.png", window)
            if not window_session.wait_for_progress_line(display, window, "hidden", timeout=60, scale=scale):
                raise AssertionError("the window's start-up discovery did not end")
            yield program, window
        finally:
            if program.poll() is None:
                program.kill()
                program.wait(timeout=10)


class Win32WindowLabTest(unittest.TestCase):
    def test_the_window_under_wine_shows_the_devices_a_click_or_an_arrow_asks_a_held_return_acts_once(self):
        with lablib.Lab(BUILD_DIR, subnets=2) as lab, xdisplay.XDisplay() as display:
            lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup")
            lab.add_device("NAS-LAB", 2, 30, "--kind", "2", "--volumes", "scratch", "--ssl", "1")
            with wine_window(lab, display) as (program, window):
                display.screenshot(ARTIFACTS / "win32-main-window.png", window)

                display.click(window, *FIRST_ROW)
                self.assertTrue(
                    wait_for(
                        lambda: sorted(sum((asked_by_address(d) for d in lab.devices), [])) == [3, 19], timeout=10
                    ),
                    "a click asks one device for its volumes and ssl, and nothing else",
                )
                time.sleep(1.0)
                self.assertEqual(sorted(sum((asked_by_address(d) for d in lab.devices), [])), [3, 19])
                display.screenshot(ARTIFACTS / "win32-main-window-selected.png", window)

                # The arrow key to the second row asks that device, as a click would.
                second = next(d for d in lab.devices if not asked_by_address(d))
                display.key(window, "Down")
                self.assertTrue(
                    wait_for(lambda: sorted(asked_by_address(second)) == [3, 19], timeout=10),
                    "the row reached by the arrow key was not asked",
                )

                # Tab takes the focus to Refresh: a white ring runs round it
                # on the blue, and only then.
                with xpixels.XPixels(display.name) as pixels:

                    def ring_left_of_refresh():
                        row = pixels.pixels(window, REFRESH_RING_LEFT)[0]
                        return sum(1 for i in range(0, len(row), 4) if row[i : i + 3] == b"\xff\xff\xff")

                    self.assertEqual(ring_left_of_refresh(), 0)
                    display.key(window, "Tab")
                    self.assertTrue(wait_for(lambda: ring_left_of_refresh() >= 2, timeout=10), "no focus ring")
                    display.screenshot(ARTIFACTS / "win32-focus-ring.png", window)
                    display.key(window, "shift+Tab")
                    self.assertTrue(wait_for(lambda: ring_left_of_refresh() == 0, timeout=10), "the ring stayed")

                # No web server answers, and the device does: a box says it
                # has no web interface. Return held down on it closes it once;
                # its repeats, landing on the focused button, press nothing.
                display.click(window, *CONFIG_BUTTON)
                warning = display.find_window("Warning", timeout=30)
                self.assertIsNotNone(warning, "no box saying the device has no web interface")
                self.assertEqual(
                    display.hold_key(warning, "Return", 2.0, settle=6.0),
                    0,
                    "repeats of Return pressed the button again",
                )
                self.assertIsNone(program.poll(), "a repeated Return ended the window")

                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=20), 0)
        self.assertGreater((ARTIFACTS / "win32-main-window.png").stat().st_size, 1000)

    def test_the_window_is_laid_out_for_the_displays_density(self):
        """At 96, 144 and 192 dpi the window grows with its dialog font, and
        what it sizes in pixels itself (the columns, the focus ring) grows in
        step: the program is dpi-aware, and Windows does not stretch it."""
        # Room for the window at twice its size.
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay(1024, 900) as display:
            lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup")
            measured = {}
            for dpi in (96, 144, 192):
                with wine_window(lab, display, dpi) as (program, window), xpixels.XPixels(display.name) as pixels:
                    size = pixels.size(window)
                    unit = (size[0] / wine_session.TEMPLATE_SIZE[0], size[1] / wine_session.TEMPLATE_SIZE[1])
                    dividers = header_dividers(pixels, window, unit)
                    display.key(window, "Tab")
                    self.assertTrue(
                        wait_for(lambda: ring_width_left_of_refresh(pixels, window, unit) > 0, timeout=10),
                        f"no focus ring at {dpi} dpi",
                    )
                    time.sleep(0.3)
                    display.screenshot(ARTIFACTS / f"win32-window-{dpi}dpi.png", window)
                    measured[dpi] = (size, dividers, ring_width_left_of_refresh(pixels, window, unit))
                    display.key(window, "Escape")
                    self.assertEqual(program.wait(timeout=20), 0)
            base_size, base_dividers, _ = measured[96]
            self.assertTrue(base_dividers, "no column divider found at 96 dpi")
            self.assertLess(abs(base_dividers[0] - NAME_COLUMN), 3, base_dividers)
            for dpi, (size, dividers, ring) in measured.items():
                scale = dpi / 96
                with self.subTest(dpi=dpi):
                    # The dialog font's pixel height rounds, and the window with it.
                    for got, base in zip(size, base_size):
                        self.assertLess(abs(got / base - scale), 0.1, (size, base_size))
                    self.assertTrue(dividers, f"no column divider found at {dpi} dpi")
                    self.assertLess(abs(dividers[0] - NAME_COLUMN * scale), 3, dividers)
                    self.assertEqual(ring, round(2 * scale))

    def test_the_window_in_japanese_shows_and_asks_the_device_as_in_english(self):
        """LANG=ja under wine: the window in Japanese (its texts in a font
        that has their glyphs, checked in the ui ring) finds the device and
        asks it when its row is clicked; screenshots for the eye."""
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            device = lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup")
            with wine_window(lab, display, language="ja") as (program, window):
                # win32-window-ja.png, with the device selected, is lab.win32languages'.
                display.click(window, *FIRST_ROW)
                self.assertTrue(
                    wait_for(lambda: sorted(asked_by_address(device)) == [3, 19], timeout=10),
                    "a click on the row did not ask the device",
                )
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "win32-window-ja-selected.png", window)
                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=20), 0)

    def test_apply_under_wine_gives_the_device_a_new_address_after_the_login(self):
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            password_file = lab.workdir / "password"
            password_file.write_text("pw\n")
            moving = lab.add_device(
                "NAS-MOVE", 1, 20, "--volumes", "public", "--admin-password-file", str(password_file)
            )
            with wine_window(lab, display) as (program, window):
                # A new last part for the device's address, then Apply.
                display.click(window, *FIRST_ROW)
                self.assertTrue(wait_for(lambda: sorted(asked_by_address(moving)) == [3, 19], timeout=10))
                time.sleep(0.5)
                display.double_click(window, *ADDRESS_LAST_PART)
                display.type_text(window, "40")
                display.click(window, *APPLY_BUTTON)

                # The default login is refused: the login dialog asks.
                login = display.find_window("Login")
                self.assertIsNotNone(login, "the login dialog did not appear")
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "win32-login-dialog.png", login)
                display.type_text(login, "pw")
                display.key(login, "Return")

                # The rebuilt table shows the device under its new address: a
                # click on its row now asks the device at 10.77.1.40.
                self.assertTrue(
                    wait_for(lambda: 1 in asked_by_address(moving, "10.77.1.20"), timeout=10), "no address order"
                )
                time.sleep(2.0)
                display.click(window, *FIRST_ROW)
                self.assertTrue(
                    wait_for(lambda: 3 in asked_by_address(moving, "10.77.1.40"), timeout=10),
                    "the first row is not the device at its new address",
                )
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "win32-main-window-new-address.png", window)

                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=20), 0)

            status, out, err, _ = lab.cli("discover", "--json")
            self.assertEqual(status, 0, err)
            self.assertEqual([d["ip"] for d in json.loads(out)["devices"]], ["10.77.1.40"])


def main():
    return wine_session.run_lab_module(__name__, "win32 window lab test", BUILD_DIR, PROGRAM, TOOLS)


if __name__ == "__main__":
    sys.exit(main())
