"""A screen reader listening to the window: Debian's Orca with
speech-dispatcher and espeak-ng, in the window's D-Bus session, with the
accessibility bus started at once and openbox managing the display (without
a window manager the X focus goes nowhere once a message box closes).
What Orca says is read from its debug file's SPEECH OUTPUT lines; its sound
goes to ALSA's null device.

Run inside a session of its own pid namespace: `orca --replace` ends every
other Orca its user runs, and an Orca refuses to start beside another."""

import os
import re
import subprocess
import sys
import time
from pathlib import Path

SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
WRAPPER = Path(__file__).resolve().parent / "orca_line_buffered.py"
# "SPEECH OUTPUT: 'Refresh push button.'{'established': False}", "'q' {...}" or
# "'Y:'[{...}]": the voice's settings, or a list of them, follow the text when it
# has any.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\[?\{.*\}\]?)?\s*$")
NEEDED = ("orca", "speech-dispatcher", "espeak-ng", "openbox", "xprop")

# Orca's own settings: its defaults, and each character echoed as it is
# typed (what the field then holds is heard, not the key pressed), with
# speech through speech-dispatcher and no braille display.
PREFERENCES = """{
    "general": {"enableSpeech": true, "enableBraille": false, "enableEchoByCharacter": true,
                "speechServerFactory": "orca.speechdispatcherfactory",
                "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "keybindings": {}, "pronunciations": {}
}
"""
NULL_SOUND = "pcm.!default { type null }\n"
# speech-dispatcher's own settings, in place of the system's: espeak-ng,
# heard through ALSA's null device (with no sound server the default output
# blocks the reader at its first words), and a log beside the session's.
SPEECH_SETTINGS = """AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
LogLevel 3
LogDir "{log_dir}"
"""


def missing_tools():
    """What the session needs that is not installed."""
    from shutil import which

    missing = [tool for tool in NEEDED if which(tool) is None]
    if not Path(BUS_LAUNCHER).exists():
        missing.append(BUS_LAUNCHER)
    return missing


def spoken_lines(debug_file):
    """Every text Orca sent to speech so far, in order."""
    try:
        text = Path(debug_file).read_text(errors="replace")
    except OSError:
        return []
    said = []
    for line in text.splitlines():
        match = SPOKEN.search(line)
        if match:
            said.append(match.group(1))
    return said


def wait_for_window_manager(timeout):
    """Waits until a window manager says on the root window that it manages
    the display (the _NET_SUPPORTING_WM_CHECK property)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        shown = subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True, timeout=10
        ).stdout
        if "window id" in shown:
            return True
        time.sleep(0.05)
    return False


class OrcaSession:
    """with OrcaSession(home) as orca: ... orca.said() ...

    Starts the accessibility bus, openbox and Orca in this process's D-Bus
    session and display; ends them, by their ids, on leaving."""

    def __init__(self, home):
        self.home = Path(home)
        self.debug_file = self.home / "orca-debug.out"
        self.started = []

    def __enter__(self):
        prefs = self.home / "orca-prefs"
        prefs.mkdir(parents=True, exist_ok=True)
        (prefs / "user-settings.conf").write_text(PREFERENCES)
        (self.home / ".asoundrc").write_text(NULL_SOUND)
        speech = Path(os.environ.get("XDG_CONFIG_HOME", self.home / ".config")) / "speech-dispatcher"
        speech.mkdir(parents=True, exist_ok=True)
        (self.home / "speech-log").mkdir(exist_ok=True)
        (speech / "speechd.conf").write_text(SPEECH_SETTINGS.format(log_dir=self.home / "speech-log"))
        log = open(self.home / "orca-session.log", "w")
        self._start([BUS_LAUNCHER, "--launch-immediately"], log)
        self._start(["openbox"], log)
        # Windows are activated through the window manager, which a loaded
        # machine may start late: on once it manages the display.
        wait_for_window_manager(timeout=10)
        # A server of the session's own that stays: one Orca spawns ends 5 s
        # after its last client, and a respawn from Orca's reconnection can
        # hang the reader for good.
        self._start(["speech-dispatcher", "--run-single", "--timeout", "0"], log)
        socket = Path(os.environ["XDG_RUNTIME_DIR"]) / "speech-dispatcher" / "speechd.sock"
        deadline = time.monotonic() + 10
        while not socket.exists() and time.monotonic() < deadline:
            time.sleep(0.05)
        self._start(
            [SYSTEM_PYTHON, str(WRAPPER), "--replace", "--debug-file", str(self.debug_file), "-u", str(prefs)], log
        )
        return self

    def _start(self, command, log):
        self.started.append(
            subprocess.Popen(
                command,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=log,
                env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
            )
        )

    def __exit__(self, *exc):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=5)
        return False

    def ready(self, timeout=30):
        """Whether Orca has started listening within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.started[-1].poll() is not None:
                return False
            try:
                if "Orca is now" in self.debug_file.read_text(errors="replace") or self.said():
                    return True
            except OSError:
                pass
            time.sleep(0.2)
        return False

    def said(self):
        return spoken_lines(self.debug_file)


if __name__ == "__main__":
    print("\n".join(spoken_lines(sys.argv[1])))
