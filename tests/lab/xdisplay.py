"""A private X display (Xvfb) for running the window in the lab, and the few
things the tests do with it: find a window, click in it, take a screenshot."""

import fcntl
import os
import select
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from lab import stop_process

# Held while a display starts, by every run on this machine.
START_LOCK = "/tmp/.lumora-xdisplay-start.lock"


class XDisplay:
    def __init__(self, width=800, height=600):
        self.size = f"{width}x{height}x24"
        self.number = None
        self.process = None
        # A session's runtime folder of its own: one window runs per user and
        # runtime folder, and other runs on this machine have theirs.
        self.runtime = None

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="lumora-xdisplay-runtime-")
        # One start at a time on this machine. An X server that tries a number
        # another holds takes that one's socket file with it (the others in
        # a network namespace of their own, which reach a display by its file
        # alone, then see it no more), and a server left to find a free
        # number itself tries each one in use on its way.
        with open(START_LOCK, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            for number in range(90, 140):
                if self._looks_free(number) and self._start(number):
                    return self
        self.close()
        raise RuntimeError("no X display could be started")

    def _start(self, number):
        """Whether a server now answers at `number`: it says the number once
        it does."""
        read, write = os.pipe()
        try:
            self.process = subprocess.Popen(
                self._server_command(number, write),
                pass_fds=(write,),
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
        finally:
            os.close(write)
        with os.fdopen(read, "rb") as said:
            if self._read_number(said) == number:
                self.number = number
                return True
        stop_process(self.process)
        self.process = None
        return False

    @staticmethod
    def _looks_free(number):
        return not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists()

    def _server_command(self, number, number_fd):
        return ["Xvfb", f":{number}", "-displayfd", str(number_fd), "-screen", "0", self.size, "-nolisten", "tcp"]

    @staticmethod
    def _read_number(said, timeout=10):
        """The display number the server wrote, or None when it wrote none
        within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([said], [], [], remaining)[0]:
                return None
            chunk = os.read(said.fileno(), 16)
            if not chunk:
                return None
            text += chunk
        return int(text) if text.strip().isdigit() else None

    def __exit__(self, *exc):
        self.close()
        return False

    @classmethod
    def attach(cls, name):
        """A display someone else started, such as the outer run's."""
        display = cls()
        display.number = int(name.lstrip(":").split(".")[0])
        return display

    @property
    def name(self):
        return f":{self.number}"

    def env(self):
        # An attached display runs in its caller's session and runtime folder.
        runtime = self.runtime if self.runtime is not None else os.environ.get("XDG_RUNTIME_DIR", "")
        return dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)

    def find_window(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                env=self.env(),
                capture_output=True,
                text=True,
            ).stdout.split()
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def click(self, window, x, y):
        subprocess.run(
            ["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
            env=self.env(),
            check=True,
            timeout=10,
        )

    def double_click(self, window, x, y):
        subprocess.run(
            ["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "--repeat", "2", "1"],
            env=self.env(),
            check=True,
            timeout=10,
        )

    def type_text(self, window, text):
        """Types `text` into whatever has the keyboard focus in `window`."""
        subprocess.run(
            ["xdotool", "windowfocus", "--sync", window, "type", "--delay", "30", text],
            env=self.env(),
            check=True,
            timeout=20,
        )

    def key(self, window, key):
        """Presses `key` in `window`. Sent through the input extension to the
        focused window: a key that closes the window would leave a synthetic
        release event addressed to a window that is gone."""
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", key], env=self.env(), check=True, timeout=10)

    def hold_key(self, window, key, seconds, settle):
        """Holds `key` down in `window` for `seconds`, as a person would: the
        X server repeats it meanwhile. Pressed and released through the input
        extension, on the focused window. Returns how many windows were
        mapped from the press until `settle` seconds after the release: each
        a box that a repeat opened."""
        env = self.env()
        watcher = subprocess.Popen(
            ["xev", "-root", "-event", "substructure"],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            text=True,
        )
        try:
            time.sleep(0.5)  # watching well before the first repeat, 660 ms after the press
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True, timeout=10)
            subprocess.run(["xdotool", "keydown", key], env=env, check=True, timeout=10)
            try:
                time.sleep(seconds)
            finally:
                subprocess.run(["xdotool", "keyup", key], env=env, check=True, timeout=10)
            time.sleep(settle)
        finally:
            watcher.terminate()
            events = watcher.communicate(timeout=10)[0]
        return events.count("MapNotify event")

    def screenshot(self, path, window="root"):
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-display", self.name, "-window", window, str(path)], check=True, timeout=20)
        return Path(path)

    def close(self):
        if self.process is not None:
            stop_process(self.process)
        if self.runtime is not None:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None
