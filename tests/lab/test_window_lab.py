"""The real program in the lab: the window under a private X display, with
simulated devices answering over real multicast. Screenshots are kept under
build/lab-artifacts/."""

import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import xdisplay  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
ARTIFACTS = BUILD_DIR / "lab-artifacts"
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
TITLE = "Varnel Lumora Utility"
SKIP_CODE = 77


def add_demo_devices(lab):
    lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup:Fotos Übersicht",
                   "--http-port", "80")
    lab.add_device("NAS-ARCHIVE", 1, 21, "--kind", "7", "--dhcp", "1", "--volumes", "archive")
    lab.add_device("NAS-LAB", 2, 30, "--kind", "2", "--volumes", "scratch", "--ssl", "1")


class WindowLabTest(unittest.TestCase):
    def test_the_window_shows_the_devices_and_a_click_asks_the_device(self):
        with lablib.Lab(BUILD_DIR, subnets=2) as lab, xdisplay.XDisplay() as display:
            add_demo_devices(lab)
            home = lab.workdir / "home"
            home.mkdir()
            env = display.env()
            env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
            program = subprocess.Popen(lab.host_exec(str(PROGRAM)), env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=open(lab.workdir / "lumora.stderr", "w"))
            try:
                window = display.find_window(TITLE)
                self.assertIsNotNone(window, "the window did not appear")
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "main-window.png", window)

                # The first row of the device table (its place in the window's pixels).
                display.click(window, 60, 48)
                asked = []
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and sorted(asked) != [3, 19]:
                    time.sleep(0.1)
                    # Every device hears the group; count what names a device.
                    asked = [d[21] for device in lab.devices for d in device.received()
                             if d[:1] == b"\x03" and d[17:21] == bytes(map(int, device.address.split(".")))]
                self.assertEqual(sorted(asked), [3, 19], "a click asks the device for its volumes and ssl")
                time.sleep(0.5)
                display.screenshot(ARTIFACTS / "main-window-selected.png", window)

                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=10), 0)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait(timeout=5)
        self.assertGreater((ARTIFACTS / "main-window-selected.png").stat().st_size, 1000)


def main():
    needed = ("Xvfb", "xdotool", "import", "xdpyinfo")
    missing = [tool for tool in needed if subprocess.run(["sh", "-c", f"command -v {tool}"],
                                                         capture_output=True).returncode]
    if not lablib.is_root() or missing:
        print(f"window lab test skipped: it needs root and {', '.join(needed)} (missing: {missing})")
        return SKIP_CODE
    return lablib.run_tests(__name__)


if __name__ == "__main__":
    sys.exit(main())
