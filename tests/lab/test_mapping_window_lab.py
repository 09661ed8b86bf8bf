"""Drive mapping from the real window: a simulated device that names a real
Samba server's shares as its volumes, the program under a private X display
inside the lab, on a session bus of its own with GVfs. The outer run builds
the lab, the server and the display; the inner run is one login session in
the program's namespace (GVfs's mounts are seen only there)."""

import json
import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import samba  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402
from window_session import wait_for  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
ARTIFACTS = BUILD_DIR / "lab-artifacts"
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
CLI = BUILD_DIR / "tools" / "cli" / "lumora-cli"
SKIP_CODE = 77
SESSION_SECONDS = 240
HOST = "NAS-SMB"

# Places in the window's pixels, from its template (dialog units of 6 x 12
# pixels with the dialog font here).
DEVICE_ROW = (60, 48)
VOLUME_ROWS_Y = (303, 319)
CONNECT_BUTTON = (305, 336)
DISCONNECT_BUTTON = (379, 336)


def letters():
    """The drive letters as the companion reads them, in this session."""
    result = subprocess.run([str(CLI), "drives", "--json"], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    return {d["letter"]: d["remotePath"] for d in json.loads(result.stdout)["drives"]}


def failed_logons(folder):
    """Samba's audit lines of refused logons for alice so far."""
    return [
        line
        for log in sorted(folder.glob("log.*"))
        for line in log.read_text(errors="replace").splitlines()
        if "NT_STATUS_WRONG_PASSWORD" in line and "alice" in line
    ]


class MappingSession(unittest.TestCase):
    """Runs inside the lab host's namespace, under dbus-run-session."""

    def test_map_a_guest_and_a_password_volume_then_drop_one_with_a_file_open(self):
        display = xdisplay.XDisplay.attach(os.environ["DISPLAY"])
        device_log = Path(os.environ["LUMORA_DEVICE_LOG"])
        audit_log = Path(os.environ["LUMORA_SAMBA_LOGS"])
        links = Path(os.environ["HOME"]) / "Network Drives"
        bus_session.unlock_keyring(check=True)
        program, window = window_session.start_shown(
            display, [str(PROGRAM)], dict(os.environ), Path(os.environ["HOME"]) / "lumora.stderr"
        )
        try:
            self.assertTrue(window_session.wait_until_searched(display, window), "the start-up discovery went on")
            display.click(window, *DEVICE_ROW)
            self.assertTrue(wait_for(lambda: device_log.exists() and len(device_log.read_text().splitlines()) >= 4))
            time.sleep(0.5)

            # The guest volume to the letter the list chose, Z.
            display.click(window, 60, VOLUME_ROWS_Y[0])
            display.click(window, *CONNECT_BUTTON)
            confirm = display.find_window("Confirm")
            self.assertIsNotNone(confirm, 'no "Successfully mapped drive."')
            # Held down, Return closes the box once; its repeats, landing on
            # the focused Connect button, press nothing.
            self.assertEqual(
                display.hold_key(confirm, "Return", 2.0, settle=3.0), 0, "repeats of Return pressed Connect again"
            )
            self.assertIsNone(program.poll(), "a repeated Return ended the window")
            self.assertEqual({letter for letter, path in letters().items() if path == f"\\\\{HOST}\\public"}, {"Z"})
            self.assertEqual((links / "Z" / "readme.txt").read_text(), "public share\n")

            # The password volume: the guest attempt is refused, the login
            # dialog asks, and the next free letter, Y, carries it.
            time.sleep(0.5)
            display.click(window, 60, VOLUME_ROWS_Y[1])
            display.click(window, *CONNECT_BUTTON)
            login = display.find_window("Login")
            self.assertIsNotNone(login, "the login dialog did not appear")
            display.type_text(login, samba.SambaServer.USER)
            display.key(login, "Tab")
            display.type_text(login, samba.SambaServer.PASSWORD)
            display.key(login, "Return")
            confirm = display.find_window("Confirm")
            self.assertIsNotNone(confirm, "the password volume was not mapped")
            display.key(confirm, "Return")
            self.assertEqual(letters().get("Y"), f"\\\\{HOST}\\private")
            self.assertEqual((links / "Y" / "secret.txt").read_text(), "private share\n")
            time.sleep(0.5)
            display.screenshot(ARTIFACTS / "main-window-mapped.png", window)

            # A wrong password: two attempts, then the failure.
            refused_before = len(failed_logons(audit_log))
            display.click(window, 60, VOLUME_ROWS_Y[1])
            display.click(window, *CONNECT_BUTTON)
            login = display.find_window("Login")
            self.assertIsNotNone(login)
            display.type_text(login, samba.SambaServer.USER)
            display.key(login, "Tab")
            display.type_text(login, "wrong")
            display.key(login, "Return")
            error = display.find_window("Error")
            self.assertIsNotNone(error, 'no "Failed to map drive."')
            display.screenshot(ARTIFACTS / "map-failed.png", error)
            display.key(error, "Return")
            self.assertEqual(
                len(failed_logons(audit_log)) - refused_before, 1, "the guest attempt, then one with the typed password"
            )
            self.assertNotIn("X", letters())

            # Disconnect the guest volume's letter while a file on it is open.
            opened = open(links / "Z" / "readme.txt")
            try:
                display.click(window, 60, VOLUME_ROWS_Y[0])
                display.click(window, *DISCONNECT_BUTTON)
                confirm = display.find_window("Confirm")
                self.assertIsNotNone(confirm, 'no "Successfully unmapped drive."')
                display.key(confirm, "Return")
                with self.assertRaises(OSError):
                    opened.read()
            finally:
                opened.close()
            self.assertNotIn("Z", letters())
            time.sleep(0.5)
            display.screenshot(ARTIFACTS / "main-window-unmapped.png", window)

            display.key(window, "Escape")
            self.assertEqual(program.wait(timeout=10), 0)
        except BaseException:
            # What the display showed when it went wrong.
            display.screenshot(ARTIFACTS / "mapping-failure.png")
            raise
        finally:
            if program.poll() is None:
                program.kill()
                program.wait(timeout=5)


def inner():
    return bus_session.run_cases_here(MappingSession)


def outer():
    needed = ("Xvfb", "xdotool", "xev", "import", "xdpyinfo", "dbus-run-session")
    missing = [
        tool for tool in needed if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode
    ]
    if not lablib.is_root() or missing or not samba.available():
        print(
            f"drive-mapping window test skipped: it needs root, Samba, GVfs and {', '.join(needed)} "
            f"(missing: {missing})"
        )
        return SKIP_CODE
    with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
        # The address lab.drives gives this name too: Samba's client keeps a
        # machine-wide cache of names for some minutes.
        server = samba.SambaServer(lab, HOST, 1, 20).start()
        try:
            # No workgroup: the first attempt is a guest's.
            device = lab.add_device(
                HOST, 1, 20, "--volumes", "public:private", "--domain", "", namespace=server.namespace
            )
            env = bus_session.desktop_env(
                lab,
                display,
                GIO_USE_VOLUME_MONITOR="unix",
                LUMORA_DEVICE_LOG=str(device.log_path),
                LUMORA_SAMBA_LOGS=str(server.log_folder),
            )
            result = bus_session.run(
                lab, sys.executable, Path(__file__).resolve(), "--inner", env=env, timeout=SESSION_SECONDS
            )
            counts = bus_session.counts_of(result)
        finally:
            server.stop()
    return bus_session.closing_status(counts)


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--inner":
        sys.exit(inner())
    sys.exit(outer())
