"""The web interface in the lab: the real probe against the simulated
devices' web pages on port 80, a device without a web server told from one
that is gone, and the browser that a test mimeapps.list names started with
the device's address, from the companion and from the window's
"Configuration"."""

import os
import subprocess
import sys
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402
from window_session import wait_for  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
TITLE = "Varnel Lumora Utility"

# Places in the window's pixels, from its template (6 x 12 pixel dialog units).
FIRST_DEVICE_ROW = (60, 48)
SECOND_DEVICE_ROW = (60, 64)
CONFIG_BUTTON = (377, 112)

NO_WEB_SERVER = "{} ({}) has no web interface on port 80.\n"
GONE = "Device is no longer available.\n"

RECORDER = """#!/bin/sh
{{ echo "$#"; for a in "$@"; do echo "$a"; done; }} > '{out}.tmp'
mv '{out}.tmp' '{out}'
"""


class Desktop:
    """Private XDG folders: a recording browser named by mimeapps.list (when
    `default_browser`), and a recording xdg-open first in PATH."""

    def __init__(self, lab, name, default_browser=True):
        self.top = lab.workdir / name
        self.out = self.top / "out"
        for folder in ("home", "config", "config-dirs", "data/applications", "bin", "out"):
            (self.top / folder).mkdir(parents=True)
        for program in ("record-browser", "xdg-open"):
            path = self.top / "bin" / program
            path.write_text(RECORDER.format(out=self.out / program))
            path.chmod(0o755)
        if default_browser:
            (self.top / "config" / "mimeapps.list").write_text(
                "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
            )
            (self.top / "data" / "applications" / "recorder.desktop").write_text(
                "[Desktop Entry]\nType=Application\nName=Recorder\n" f"Exec={self.top / 'bin' / 'record-browser'} %u\n"
            )

    def env(self, base=None):
        env = dict(base or {})
        env.update(
            HOME=str(self.top / "home"),
            XDG_CONFIG_HOME=str(self.top / "config"),
            XDG_CONFIG_DIRS=str(self.top / "config-dirs"),
            XDG_DATA_HOME=str(self.top / "data"),
            XDG_DATA_DIRS=str(self.top / "data"),
            PATH=f"{self.top / 'bin'}:/usr/bin:/bin",
        )
        return env

    def recorded(self, program, timeout=10):
        path = self.out / program
        return path.read_text() if wait_for(path.exists, timeout, step=0.05) else None


def open_command(lab, *args, env=None):
    """lumora-cli open in the lab's program namespace: (status, stdout, stderr, seconds)."""
    prefix = ["env", "-i", *[f"{k}={v}" for k, v in (env or {"PATH": "/usr/bin:/bin"}).items()]]
    start = time.monotonic()
    result = subprocess.run(
        lab.host_exec(*prefix, str(lab.cli_path), "open", *args), capture_output=True, text=True, timeout=60
    )
    return result.returncode, result.stdout, result.stderr, time.monotonic() - start


def asks_ssl(datagram):
    return datagram[:1] == b"\x03" and len(datagram) > 21 and datagram[21] == 19


def discovery_requests(device):
    return len([d for d in device.received() if d[:1] == b"\x01"])


def ssl_questions(device):
    return len([d for d in device.received() if asks_ssl(d)])


def stop_once_asked_for_ssl(device):
    """Stops `device` as soon as it hears a question for an ssl answer from
    now on, before its reply is due (it answers late): found, then gone. The
    thread, to be joined."""
    heard = ssl_questions(device)

    def watch():
        if lablib.wait_for(lambda: ssl_questions(device) > heard, timeout=30, step=0.01):
            device.stop()

    thread = threading.Thread(target=watch)
    thread.start()
    return thread


class WebInterfaceLabTest(unittest.TestCase):
    def lab(self):
        lab = lablib.Lab(BUILD_DIR)
        lab.__enter__()
        self.addCleanup(lab.close)
        return lab

    def test_the_probe_reaches_the_web_page_and_the_address_follows_the_ssl_answer(self):
        lab = self.lab()
        lab.add_device("NAS-HTTPS", 1, 20, "--http-port", "80", "--ssl", "1")
        lab.add_device("NAS-HTTP", 1, 21, "--http-port", "80", "--ssl", "0")
        lab.add_device("NAS-TEN", 1, 22, "--http-port", "80", "--ssl", "10")
        for address, url in (
            ("10.77.1.20", "https://10.77.1.20"),
            ("10.77.1.21", "http://10.77.1.21"),
            ("10.77.1.22", "https://10.77.1.22"),
        ):
            status, out, err, _ = open_command(lab, address, "--print")
            self.assertEqual((status, out), (0, url + "\n"), err)

    def test_a_web_server_out_of_reach_is_told_by_whether_the_device_still_answers(self):
        lab = self.lab()
        lab.add_device("NAS-NOWEB", 1, 20, "--ssl", "0")
        # Answers the discovery for an address nobody holds: the probe's
        # connect never completes and the wait ends it; the device still
        # answers the question after it, sent to the group.
        lab.add_device("NAS-ELSEWHERE", 1, 21, "--ssl", "0", "--ip", "10.77.1.99")
        # Its answers come late enough to stop it between the discovery and
        # the first question.
        vanishing = lab.add_device("NAS-VANISHING", 1, 22, "--ssl", "0", "--delay-ms", "500")
        cases = [
            ("no web server", "10.77.1.20", None, 5, NO_WEB_SERVER.format("NAS-NOWEB", "10.77.1.20")),
            ("web server silent", "10.77.1.99", None, 5, NO_WEB_SERVER.format("NAS-ELSEWHERE", "10.77.1.99")),
            ("stopped after the discovery", "10.77.1.22", vanishing, 3, GONE),
        ]
        seconds = {}
        for name, address, stopped, status, err in cases:
            with self.subTest(name):
                watcher = stop_once_asked_for_ssl(stopped) if stopped else None
                result = open_command(lab, address, "--print")
                if watcher:
                    watcher.join()
                self.assertEqual(result[:3], (status, "", err))
                seconds[address] = result[3]
        # Each command discovers until its device answers and asks its ssl
        # setting first, as `ssl` does; the rest is the probe's wait and the
        # question after it, answered at once. The refused connect is seen at
        # the look at once, or at the one after a second when the worker had
        # not run yet; the silent one ends with the third look, after two.
        # Half a second to spare on a loaded machine.
        waits = tuple(seconds[address] - lab.cli("ssl", address)[3] for address in ("10.77.1.20", "10.77.1.99"))
        self.assertLess(waits[0], 1.5, waits)
        self.assertGreater(waits[1], 1.5, waits)
        self.assertLess(waits[1], 2.5, waits)

    def test_the_default_browser_of_mimeapps_list_gets_the_address_and_without_one_xdg_open(self):
        lab = self.lab()
        lab.add_device("NAS-HTTPS", 1, 20, "--http-port", "80", "--ssl", "1")
        desktop = Desktop(lab, "desktop")
        status, _, err, _ = open_command(lab, "10.77.1.20", env=desktop.env())
        self.assertEqual(status, 0, err)
        self.assertEqual(desktop.recorded("record-browser"), "1\nhttps://10.77.1.20\n")
        self.assertFalse((desktop.out / "xdg-open").exists())

        bare = Desktop(lab, "bare", default_browser=False)
        status, _, err, _ = open_command(lab, "10.77.1.20", env=bare.env())
        self.assertEqual(status, 0, err)
        self.assertEqual(bare.recorded("xdg-open"), "1\nhttps://10.77.1.20\n")
        self.assertFalse((bare.out / "record-browser").exists())

    def test_the_companion_fails_when_the_opener_fails_and_waits_for_it_only_so_long(self):
        lab = self.lab()
        lab.add_device("NAS-HTTP", 1, 20, "--http-port", "80", "--ssl", "0")
        bare = Desktop(lab, "bare", default_browser=False)
        opener = bare.top / "bin" / "xdg-open"
        opener.write_text("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
        status, _, err, _ = open_command(lab, "10.77.1.20", env=bare.env())
        self.assertEqual(status, 1, err)
        self.assertIn("no method available", err)
        self.assertIn("Neither the default web browser nor the system's URL opener could open http://10.77.1.20.", err)

        # An opener that runs the browser itself and stays: the page is taken as opened.
        pid_file = bare.out / "opener.pid"
        opener.write_text(f"#!/bin/sh\necho $$ > '{pid_file}'\nexec sleep 30 >/dev/null 2>&1\n")
        self.addCleanup(lambda: pid_file.exists() and subprocess.run(["kill", pid_file.read_text().strip()]))
        status, _, err, seconds = open_command(lab, "10.77.1.20", env=bare.env())
        self.assertEqual(status, 0, err)
        self.assertGreater(seconds, 4.5)
        self.assertLess(seconds, 9)

    def test_configuration_in_the_window_opens_the_page_in_the_default_browser(self):
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            lab.add_device("NAS-OFFICE", 1, 20, "--http-port", "80", "--ssl", "1")
            desktop = Desktop(lab, "desktop")
            with open(lab.workdir / "lumora.stderr", "w") as stderr:
                program = subprocess.Popen(
                    lab.host_exec(str(PROGRAM)),
                    env=desktop.env(display.env()),
                    stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL,
                    stderr=stderr,
                )
            try:
                window = display.find_window(TITLE)
                self.assertIsNotNone(window, "the window did not appear")
                time.sleep(0.5)
                display.click(window, *FIRST_DEVICE_ROW)
                device = lab.devices[0]
                self.assertTrue(
                    wait_for(
                        lambda: any(d[:1] == b"\x03" and d[21] == 19 for d in device.received()), timeout=10, step=0.05
                    ),
                    "the click asks for the ssl answer",
                )
                time.sleep(0.5)
                display.click(window, *CONFIG_BUTTON)
                self.assertEqual(desktop.recorded("record-browser"), "1\nhttps://10.77.1.20\n")
                self.assertIsNone(program.poll(), "the window still runs")
            finally:
                program.terminate()
                try:
                    program.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    program.kill()
                    program.wait()

    def test_configuration_in_the_window_tells_a_device_without_a_web_server_from_one_gone(self):
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            staying = lab.add_device("NAS-NOWEB", 1, 20, "--ssl", "0")
            # Later, so that it is always the second row.
            leaving = lab.add_device("NAS-LEAVING", 1, 21, "--ssl", "0", "--delay-ms", "150")
            with window_session.running_window(lab, display, PROGRAM) as (program, window):
                for name, row, device, gone in (
                    ("no web server", FIRST_DEVICE_ROW, staying, False),
                    ("gone", SECOND_DEVICE_ROW, leaving, True),
                ):
                    with self.subTest(name):
                        asked = ssl_questions(device)
                        display.click(window, *row)
                        self.assertTrue(
                            wait_for(lambda: ssl_questions(device) > asked, timeout=10, step=0.05),
                            "the click asks for the ssl answer",
                        )
                        time.sleep(0.5)
                        if gone:
                            device.stop()
                        heard = discovery_requests(staying)
                        display.click(window, *CONFIG_BUTTON)
                        box = display.find_window("Warning")
                        self.assertIsNotNone(box, "no box")
                        display.key(box, "Return")
                        # The rediscovery of a device gone follows the box;
                        # none is due for a device there.
                        time.sleep(1.5)
                        self.assertEqual(discovery_requests(staying) > heard, gone)
                self.assertIsNone(program.poll(), "the window still runs")


def main():
    return lablib.run_tests(__name__)


if __name__ == "__main__":
    sys.exit(main())
