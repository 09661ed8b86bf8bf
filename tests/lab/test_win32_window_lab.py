"""The Windows program under wine in the lab: the native window on a private
X display, with simulated devices answering over real multicast. The wine
session (its wineserver, which makes every socket, and a prefix of its own)
starts inside the lab's program namespace and is used nowhere else; the test
checks that every process of it is there. Screenshots go to
build/lab-artifacts/."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import xdisplay  # noqa: E402
from window_session import TITLE, wait_for  # noqa: E402

TOP = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build")).resolve()
WINDOWS_BUILD_DIR = Path(os.environ.get("LUMORA_WINDOWS_BUILD_DIR", TOP / "build-windows")).resolve()
PROGRAM = WINDOWS_BUILD_DIR / "ui" / "win32" / "lumora.exe"
ARTIFACTS = BUILD_DIR / "lab-artifacts"
SKIP_CODE = 77
TOOLS = ("wine", "wineserver", "Xvfb", "xdotool", "import", "xdpyinfo")

# The first row of the device table, in the window's client pixels (no
# window manager: the X window is the client area): the table's top at 13
# dialog units, its header, then half a row.
FIRST_ROW = (60, 50)

# Runs in the lab's program namespace: the session first, detached from the
# streams, then the program in the foreground, its status the script's.
SESSION = r"""
set -u
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot -i </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1
exec wine "$1"
"""


def wine_environment(display, prefix, home):
    env = display.env()
    env.update(HOME=str(home), WINEPREFIX=str(prefix), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    return env


def processes_of_prefix(prefix):
    """The ids of the processes that run with this wine prefix."""
    wanted = f"WINEPREFIX={prefix}".encode()
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if wanted in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except OSError:
            continue
    return found


def namespace_of(pid):
    return subprocess.run(["ip", "netns", "identify", str(pid)], capture_output=True, text=True).stdout.strip()


def asked_by_address(device):
    """The questions that named `device`, by sub-code."""
    wanted = bytes(map(int, device.address.split(".")))
    return [d[21] for d in device.received() if d[:1] == b"\x03" and d[17:21] == wanted]


class Win32WindowLabTest(unittest.TestCase):
    def test_the_window_under_wine_shows_the_devices_a_click_asks_volumes_and_ssl_esc_ends_it(self):
        with lablib.Lab(BUILD_DIR, subnets=2) as lab, xdisplay.XDisplay() as display:
            lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup")
            lab.add_device("NAS-LAB", 2, 30, "--kind", "2", "--volumes", "scratch", "--ssl", "1")
            root = Path(os.environ.get("LUMORA_WINE_ROOT", lab.workdir))
            prefix = Path(tempfile.mkdtemp(prefix="wine-lumora-", dir=root))
            home = lab.workdir / "home"
            home.mkdir(exist_ok=True)
            env = wine_environment(display, prefix, home)
            log = open(lab.workdir / "lumora-exe.stderr", "w")
            program = subprocess.Popen(lab.host_exec("bash", "-c", SESSION, "session", str(PROGRAM)), env=env,
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            try:
                window = display.find_window(TITLE, timeout=90)
                self.assertIsNotNone(window, "the window did not appear")
                wine_processes = processes_of_prefix(prefix)
                self.assertTrue(wine_processes)
                for pid in wine_processes:
                    self.assertEqual(namespace_of(pid), lab.host, f"wine process {pid} is outside the lab")
                time.sleep(1.0)
                display.screenshot(ARTIFACTS / "win32-main-window.png", window)

                display.click(window, *FIRST_ROW)
                self.assertTrue(wait_for(lambda: sorted(sum((asked_by_address(d) for d in lab.devices), []))
                                         == [3, 19], timeout=10),
                                "a click asks one device for its volumes and ssl, and nothing else")
                time.sleep(1.0)
                self.assertEqual(sorted(sum((asked_by_address(d) for d in lab.devices), [])), [3, 19])
                display.screenshot(ARTIFACTS / "win32-main-window-selected.png", window)

                display.key(window, "Escape")
                self.assertEqual(program.wait(timeout=20), 0)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait(timeout=10)
                log.close()
                # Ends this prefix's session only, from where it runs.
                subprocess.run(lab.host_exec("wineserver", "-k"), env=env, capture_output=True, timeout=30)
                subprocess.run(lab.host_exec("wineserver", "-w"), env=env, capture_output=True, timeout=30)
                shutil.rmtree(prefix, ignore_errors=True)
        self.assertGreater((ARTIFACTS / "win32-main-window.png").stat().st_size, 1000)


def main():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not lablib.is_root() or not lablib.have_netns_tools() or missing:
        print(f"win32 window lab test skipped: it needs root, iproute2 and {', '.join(TOOLS)} (missing: {missing})")
        return SKIP_CODE
    if not PROGRAM.exists():
        print(f"win32 window lab test skipped: {PROGRAM} is not built (scripts/build.sh --windows)")
        return SKIP_CODE
    if not (BUILD_DIR / "tools" / "devsim" / "lumora-devsim").exists():
        print(f"win32 window lab test: {BUILD_DIR}/tools/devsim/lumora-devsim is not built", file=sys.stderr)
        return 1
    return lablib.run_tests(__name__)


if __name__ == "__main__":
    sys.exit(main())
