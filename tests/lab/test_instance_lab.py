"""One window per user: a second start of the window raises the first and ends
without opening its endpoints; the companion runs beside it. Under a private X
display with no window manager, so the stacking order is the X server's own."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
TITLE = "Varnel Lumora Utility"
SKIP_CODE = 77
NOBODY = 65534
# The first row of the device table, in the window's pixels.
FIRST_DEVICE_ROW = (60, 48)


def discoveries(device):
    return sum(1 for d in device.received() if d[:1] == b"\x01")


wait_for = lablib.wait_for


class InstanceLabTest(unittest.TestCase):
    def setUp(self):
        self.lab = lablib.Lab(BUILD_DIR).__enter__()
        self.addCleanup(self.lab.close)
        self.display = xdisplay.XDisplay().__enter__()
        self.addCleanup(self.display.close)
        self.device = self.lab.add_device("NAS-ONE", 1, 20, "--volumes", "public")
        home = Path(tempfile.mkdtemp(prefix="lumora-home-"))
        self.addCleanup(shutil.rmtree, home, True)
        runtime = home / "runtime"
        runtime.mkdir(mode=0o700)
        # Both copies: the same user, the same session environment.
        self.env = self.display.env()
        self.env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"), XDG_RUNTIME_DIR=str(runtime))
        self.runtime = runtime
        self.started = []

    def tearDown(self):
        for process in self.started:
            lablib.stop_process(process)

    def start(self, name, traced=None):
        """Starts a copy; with `traced`, a file for the sockets it binds."""
        command = [str(PROGRAM)]
        if traced is not None:
            command = ["strace", "-f", "-qq", "-e", "trace=bind", "-o", str(traced), *command]
        with open(self.lab.workdir / f"{name}.stderr", "w") as stderr:
            process = subprocess.Popen(
                self.lab.host_exec(*command),
                env=self.env,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=stderr,
            )
        self.started.append(process)
        return process

    def told(self, name, process):
        """How a copy stands and what it said: for a failure's message."""
        state = "running" if process.poll() is None else f"ended with {process.returncode}"
        said = (self.lab.workdir / f"{name}.stderr").read_text(errors="replace")
        return f"{name} is {state} and said: {said!r}; windows: {self.windows()}"

    def windows(self):
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"], env=self.env, capture_output=True, text=True
        ).stdout.split()
        return found

    def stacking(self):
        """The root's children, bottom first, as decimal window ids."""
        tree = subprocess.run(
            ["xwininfo", "-root", "-children"], env=self.env, capture_output=True, text=True, check=True
        ).stdout
        ids = [line.split()[0] for line in tree.splitlines() if line.strip().startswith("0x")]
        # xwininfo lists the top first.
        return [str(int(i, 16)) for i in reversed(ids)]

    def cover(self):
        """Another client's window over the whole screen; its id."""
        cover = subprocess.Popen(
            ["xmessage", "-geometry", "800x600+0+0", "cover"],
            env=self.env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.started.append(cover)
        self.assertTrue(wait_for(lambda: self.display.find_window("xmessage", timeout=1) is not None))
        return self.display.find_window("xmessage")

    def test_a_second_start_raises_the_first_window_and_ends_without_discovering(self):
        first = self.start("first")
        window = self.display.find_window(TITLE)
        self.assertIsNotNone(window, "the first window did not appear")
        self.assertTrue(window_session.wait_until_searched(self.display, window))

        # Another client's window over it, and the keyboard focus there.
        cover_window = self.cover()
        self.assertTrue(wait_for(lambda: self.stacking().index(cover_window) > self.stacking().index(window)))
        heard = discoveries(self.device)

        binds = self.lab.workdir / "second.binds"
        second = self.start("second", traced=binds)
        self.assertEqual(second.wait(timeout=15), 0)
        # It ended before its endpoints opened: the port is the first's alone.
        self.assertNotIn("htons(13579)", binds.read_text())
        self.assertTrue(
            wait_for(lambda: self.stacking().index(window) > self.stacking().index(cover_window)),
            "the first window was not raised",
        )

        def focus():
            return subprocess.run(
                ["xdotool", "getwindowfocus"], env=self.env, capture_output=True, text=True
            ).stdout.strip()

        self.assertTrue(wait_for(lambda: focus() == window), "the raised window does not have the keyboard focus")
        self.assertEqual(self.windows(), [window], "a second window appeared")
        time.sleep(1.0)
        self.assertEqual(discoveries(self.device), heard, "the second start opened its endpoints and discovered")
        self.assertIsNone(first.poll())

        # The companion is not one of the windows: it runs beside them.
        status, out, err, _ = self.lab.cli("discover")
        self.assertEqual(status, 0, err)
        self.assertIn("NAS-ONE", out)

        self.display.key(window, "Escape")
        self.assertEqual(first.wait(timeout=10), 0)

    def test_a_second_start_while_the_first_is_busy_says_so_and_the_first_comes_forward_when_done(self):
        # The only device leaves its questions unanswered: a click on its row
        # keeps the window in its exchanges for some seconds.
        self.device.stop()
        slow = self.lab.add_device("NAS-SLOW", 1, 21, "--ignore", "volumes,ssl")
        first = self.start("first")
        window = self.display.find_window(TITLE)
        self.assertIsNotNone(window, "the first window did not appear")
        self.assertTrue(window_session.wait_until_searched(self.display, window))
        cover_window = self.cover()

        def covered():
            subprocess.run(["xdotool", "windowraise", cover_window], env=self.env, check=True)
            return wait_for(lambda: self.stacking().index(cover_window) > self.stacking().index(window))

        def raised():
            return wait_for(lambda: self.stacking().index(window) > self.stacking().index(cover_window), timeout=15)

        def second_start(name):
            started = time.monotonic()
            second = self.start(name)
            self.assertEqual(second.wait(timeout=15), 0)
            self.assertLess(time.monotonic() - started, 5)
            self.assertIn("Varnel Lumora Utility is already running", (self.lab.workdir / f"{name}.stderr").read_text())
            self.assertEqual(self.windows(), [window], "a second window appeared")

        # In the middle of an unanswered question: the window serves the
        # request between its polls.
        subprocess.run(["xdotool", "windowraise", window], env=self.env, check=True)
        self.display.click(window, *FIRST_DEVICE_ROW)
        self.assertTrue(
            wait_for(lambda: any(d[:1] == b"\x03" for d in slow.received()), timeout=5, step=0.05),
            "the click asked nothing",
        )
        self.assertTrue(covered())
        second_start("second")
        self.assertTrue(raised(), "the first window was not raised")

        # Serving nothing at all for a while: the request waits for it.
        self.assertTrue(covered())
        os.kill(first.pid, signal.SIGSTOP)
        try:
            second_start("third")
            self.assertIn("busy for now", (self.lab.workdir / "third.stderr").read_text())
        finally:
            os.kill(first.pid, signal.SIGCONT)
        self.assertTrue(raised(), "the first window was not raised once it went on")
        self.assertIsNone(first.poll())
        self.display.key(window, "Escape")
        self.assertEqual(first.wait(timeout=10), 0)

    def test_a_runtime_folder_others_own_or_reach_holds_no_socket_and_the_window_runs_unguarded(self):
        fallback = Path("/") / "net.varnel.LumoraUtility.instance"
        self.assertFalse(fallback.exists(), f"{fallback} is left from an earlier run")
        self.addCleanup(lambda: fallback.unlink() if fallback.is_socket() else None)
        cases = [("another user's", 0o700, NOBODY), ("open to all", 0o1777, 0), ("readable by others", 0o755, 0)]
        for what, mode, owner in cases:
            with self.subTest(what):
                os.chown(self.runtime, owner, owner)
                os.chmod(self.runtime, mode)
                first = self.start(f"unguarded-{mode:o}")
                window = self.display.find_window(TITLE)
                self.assertIsNotNone(window, "no window")
                self.assertTrue(wait_for(lambda: len(self.windows()) == 1))
                second = self.start(f"unguarded-again-{mode:o}")
                self.assertTrue(wait_for(lambda: len(self.windows()) == 2), "the second start did not run beside it")
                self.assertEqual(list(self.runtime.iterdir()), [])
                self.assertFalse(fallback.exists(), f"the socket went to {fallback}")
                said = (self.lab.workdir / f"unguarded-{mode:o}.stderr").read_text()
                self.assertEqual(said.count("Another window of yours may run beside this one."), 1, said)
                self.assertIn(f"The folder {self.runtime} ", said)
                for process in (second, first):
                    lablib.stop_process(process)
                self.assertTrue(wait_for(lambda: self.windows() == []))

    def test_after_the_first_is_gone_or_killed_a_start_opens_its_own_window(self):
        for ending in ("closed", "killed"):
            with self.subTest(ending=ending):
                first = self.start(f"first-{ending}")
                window = self.display.find_window(TITLE)
                self.assertIsNotNone(window, self.told(f"first-{ending}", first))
                if ending == "closed":
                    self.display.key(window, "Escape")
                    self.assertEqual(first.wait(timeout=10), 0)
                else:
                    # Its socket stays behind, with no one listening.
                    first.kill()
                    first.wait(timeout=5)
                    self.assertTrue(any(self.runtime.glob("*.instance")))
                self.assertTrue(wait_for(lambda: self.windows() == []))

                heard = discoveries(self.device)
                again = self.start(f"again-{ending}")
                window = self.display.find_window(TITLE)
                self.assertIsNotNone(
                    window, f"no window after the first was {ending}; " + self.told(f"again-{ending}", again)
                )
                self.assertTrue(wait_for(lambda: discoveries(self.device) > heard))
                self.assertIsNone(again.poll())
                # And it took the place of the one before: a further start hands over to it.
                self.assertEqual(self.start(f"third-{ending}").wait(timeout=15), 0)
                self.assertEqual(self.windows(), [window])
                self.display.key(window, "Escape")
                self.assertEqual(again.wait(timeout=10), 0)


def main():
    needed = ("Xvfb", "xdotool", "xdpyinfo", "xwininfo", "xmessage", "strace")
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if not lablib.is_root() or missing:
        print(f"instance lab test skipped: it needs root and {', '.join(needed)} (missing: {missing})")
        return SKIP_CODE
    return lablib.run_tests(__name__)


if __name__ == "__main__":
    sys.exit(main())
