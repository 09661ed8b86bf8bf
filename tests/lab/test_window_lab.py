"""The real program in the lab: the window under a private X display, with
simulated devices answering over real multicast. Screenshots are kept under
build/lab-artifacts/."""

import json
import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402
import xpixels  # noqa: E402
from window_session import wait_for  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
ARTIFACTS = BUILD_DIR / "lab-artifacts"
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
SKIP_CODE = 77


# Places in the window's pixels, from its template (dialog units of 6 x 12
# pixels with the dialog font here): a table row, a part of an address field,
# a button.
DEVICE_ROW_Y = (48, 64)
ADDRESS_LAST_PART = (213, 168)
DHCP_CHOICE = (363, 171)
APPLY_BUTTON = (370, 214)


def asked_by_address(device, address):
    """The questions and orders that named the device at `address`, by sub-code."""
    wanted = bytes(map(int, address.split(".")))
    return [d[21] for d in device.received() if d[:1] in (b"\x03", b"\x05") and d[17:21] == wanted]


def dhcp_orders(device, address):
    """How many DHCP orders named the device at `address`."""
    wanted = bytes(map(int, address.split(".")))
    return sum(1 for d in device.received() if d[:1] == b"\x05" and d[21] == 2 and d[17:21] == wanted)


def add_demo_devices(lab):
    lab.add_device(
        "NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup:Fotos Übersicht", "--http-port", "80"
    )
    lab.add_device("NAS-ARCHIVE", 1, 21, "--kind", "7", "--dhcp", "1", "--volumes", "archive")
    lab.add_device("NAS-LAB", 2, 30, "--kind", "2", "--volumes", "scratch", "--ssl", "1")


class WindowLabTest(unittest.TestCase):
    def test_the_window_shows_the_devices_and_a_click_asks_the_device(self):
        with lablib.Lab(BUILD_DIR, subnets=2) as lab, xdisplay.XDisplay() as display:
            add_demo_devices(lab)
            with window_session.running_window(lab, display, PROGRAM, searched=False) as (program, window):
                # On screen at once, searching, its table still empty.
                self.assertTrue(
                    window_session.wait_for_progress_line(display, window, "shown"), "the window is not searching"
                )
                display.screenshot(ARTIFACTS / "main-window-searching.png", window)
                with xpixels.XPixels(display.name) as pixels:
                    self.assertTrue(pixels.is_flat(window, window_session.FIRST_DEVICE_ROW))
                self.assertTrue(window_session.wait_until_searched(display, window))
                with xpixels.XPixels(display.name) as pixels:
                    self.assertFalse(pixels.is_flat(window, window_session.FIRST_DEVICE_ROW))
                display.screenshot(ARTIFACTS / "main-window.png", window)
                # With an empty letter table nothing has needed the mounts, the
                # keyring or the share check: their libraries stay unloaded.
                mapped = {
                    line.split()[-1]
                    for line in Path(f"/proc/{program.pid}/maps").read_text().splitlines()
                    if "/" in line
                }
                unwanted = ("libgio-2.0.so", "libsecret-1.so", "libsmbclient.so")
                self.assertEqual(sorted(p for p in mapped if Path(p).name.startswith(unwanted)), [])

                # The first row of the device table (its place in the window's pixels).
                display.click(window, 60, 48)
                asked = []
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and sorted(asked) != [3, 19]:
                    time.sleep(0.1)
                    # Every device hears the group; count what names a device.
                    asked = [
                        d[21]
                        for device in lab.devices
                        for d in device.received()
                        if d[:1] == b"\x03" and d[17:21] == bytes(map(int, device.address.split(".")))
                    ]
                self.assertEqual(sorted(asked), [3, 19], "a click asks the device for its volumes and ssl")
                # What the device heard from the window, in order: the
                # discovery's two requests, then the two questions.
                heard = [d for _, d in lab.devices[0].received_at(sender="10.77.1.1")]
                self.assertEqual([d[:1] for d in heard[:2]], [b"\x01", b"\x01"], heard)
                self.assertEqual(heard[0], heard[1])
                self.assertEqual([d[:1] + d[21:22] for d in heard[2:]], [b"\x03\x03", b"\x03\x13"], heard)
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "main-window-selected.png", window)

                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=10), 0)
        self.assertGreater((ARTIFACTS / "main-window-selected.png").stat().st_size, 1000)
        self.assertGreater((ARTIFACTS / "main-window-searching.png").stat().st_size, 1000)

    def test_the_window_in_german_and_in_japanese_finds_and_asks_the_device(self):
        """The real window in another language: found by its title (the
        product's name in every language), the device listed and asked when
        its row is clicked."""
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            device = lab.add_device("NAS-OFFICE", 1, 20, "--volumes", "public:backup")
            for language in ("de", "ja"):
                with window_session.running_window(lab, display, PROGRAM, language=language) as (program, window):
                    display.click(window, 60, DEVICE_ROW_Y[0])
                    self.assertTrue(
                        wait_for(lambda: 3 in asked_by_address(device, "10.77.1.20"), timeout=5),
                        f"a click did not ask the device ({language})",
                    )
                    # Its screenshot, main-window-CODE.png, is lab.languages'.
                    display.key(window, "Escape")
                    self.assertEqual(program.wait(timeout=10), 0)

    def test_the_window_paints_its_progress_while_a_question_goes_unanswered_and_takes_no_input(self):
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            silent = lab.add_device("NAS-QUIET", 1, 20, "--ignore", "ssl", "--volumes", "public")
            with window_session.running_window(lab, display, PROGRAM) as (program, window):
                display.click(window, 60, DEVICE_ROW_Y[0])
                self.assertTrue(wait_for(lambda: 19 in asked_by_address(silent, "10.77.1.20"), timeout=5))
                asked_at = time.monotonic()
                # The ssl question goes unanswered for about 2.3 s: the window
                # is drawn meanwhile, progress line and all.
                time.sleep(0.8)
                display.screenshot(ARTIFACTS / "main-window-waiting.png", window)
                # Input waits for the handler's end: Esc now ends the window
                # only once the question has given up, over a second later
                # (a loaded machine's lateness either side to spare).
                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=10), 0)
                self.assertGreater(
                    time.monotonic() - asked_at, 1.5, "a key reached the window in the middle of a question"
                )
        self.assertGreater((ARTIFACTS / "main-window-waiting.png").stat().st_size, 1000)

    def test_apply_gives_one_device_a_new_address_after_the_login_and_another_dhcp(self):
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            password_file = lab.workdir / "password"
            password_file.write_text("pw\n")
            moving = lab.add_device(
                "NAS-MOVE", 1, 20, "--volumes", "public", "--admin-password-file", str(password_file)
            )
            # Answers a little later, so that it is always the second row.
            leasing = lab.add_device("NAS-LEASE", 1, 21, "--dhcp-address", "10.77.1.99", "--delay-ms", "150")
            with window_session.running_window(lab, display, PROGRAM) as (program, window):
                # A new last part for the first device's address, then Apply.
                display.click(window, 60, DEVICE_ROW_Y[0])
                self.assertTrue(wait_for(lambda: sorted(asked_by_address(moving, "10.77.1.20")) == [3, 19]))
                time.sleep(0.3)
                display.double_click(window, *ADDRESS_LAST_PART)
                display.type_text(window, "40")
                display.click(window, *APPLY_BUTTON)

                # The default login is refused: the login dialog asks.
                login = display.find_window("Login")
                self.assertIsNotNone(login, "the login dialog did not appear")
                time.sleep(0.3)
                display.screenshot(ARTIFACTS / "login-dialog.png", login)
                display.type_text(login, "pw")
                display.key(login, "Return")

                # The rebuilt table shows the device under its new address: a
                # click on its row now asks the device at 10.77.1.40.
                self.assertTrue(wait_for(lambda: 1 in asked_by_address(moving, "10.77.1.20")), "no address order")
                time.sleep(2.0)
                display.click(window, 60, DEVICE_ROW_Y[0])
                self.assertTrue(
                    wait_for(lambda: 3 in asked_by_address(moving, "10.77.1.40")),
                    "the first row is not the device at its new address",
                )
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "main-window-new-address.png", window)

                # The second device to DHCP, reached with the arrow key from the
                # row clicked last: choose "Enable", Apply, confirm. The order
                # goes to the row highlighted.
                display.key(window, "Down")
                self.assertTrue(
                    wait_for(lambda: 19 in asked_by_address(leasing, "10.77.1.21")),
                    "the row reached by the arrow key was not asked",
                )
                time.sleep(0.3)
                display.click(window, *DHCP_CHOICE)
                time.sleep(0.3)
                display.key(window, "Down")
                display.key(window, "Return")
                time.sleep(0.3)
                display.click(window, *APPLY_BUTTON)
                confirm = display.find_window("Confirm")
                self.assertIsNotNone(confirm, 'no "DHCP client enabled." box')
                self.assertEqual(
                    (dhcp_orders(leasing, "10.77.1.21"), dhcp_orders(moving, "10.77.1.40")),
                    (1, 0),
                    "the DHCP order went to another device than the one highlighted",
                )
                display.key(confirm, "Return")
                time.sleep(2.0)

                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=10), 0)

            status, out, err, _ = lab.cli("discover", "--json")
            self.assertEqual(status, 0, err)
            found = {d["ip"]: d for d in json.loads(out)["devices"]}
            self.assertEqual(sorted(found), ["10.77.1.40", "10.77.1.99"])
            self.assertTrue(found["10.77.1.99"]["dhcp"])
            self.assertFalse(leasing.address in found)
        self.assertGreater((ARTIFACTS / "login-dialog.png").stat().st_size, 500)


def main():
    needed = ("Xvfb", "xdotool", "import", "xdpyinfo")
    missing = [
        tool for tool in needed if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode
    ]
    if not lablib.is_root() or missing:
        print(f"window lab test skipped: it needs root and {', '.join(needed)} (missing: {missing})")
        return SKIP_CODE
    return lablib.run_tests(__name__)


if __name__ == "__main__":
    sys.exit(main())
