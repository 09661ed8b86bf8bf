"""Runs the program inside a lab with simulated devices, then removes the lab.

    python3 tests/lab/lab_session.py                   # the window, four devices
    python3 tests/lab/lab_session.py -- lumora-cli discover
    python3 tests/lab/lab_session.py -- bash           # a shell in the program's namespace
    python3 tests/lab/lab_session.py --keep [-- ...]   # keeps the run's folder afterwards

The program's namespace has two interfaces (10.77.1.1 and 10.77.2.1); the
devices of showcase.py answer there, and the legend printed at the start
says what each shows. The program (or COMMAND) runs in a login session of
the lab's own: a bus with GVfs and a keyring, a home and a private runtime
folder under the run's folder in build/lab-runs/, which goes at the end
unless --keep is given. The window opens on $DISPLAY; without one it runs on
a private X display for a few seconds and leaves a screenshot in
build/lab-artifacts/. Needs root. Nothing leaves the lab: a web interface is
opened in the lab's own browser, which only shows and keeps its address.
"""

import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import showcase  # noqa: E402
import xdisplay  # noqa: E402
from test_window_lab import ARTIFACTS, PROGRAM  # noqa: E402
from window_session import TITLE  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))

# Names the descriptor of the caller's standard error inside the session.
STDERR_VARIABLE = "LUMORA_LAB_STDERR"

# The lab's browser, and its xdg-open: the address is told and kept, never
# opened. A real browser would run as root here, or hand the address to one
# outside the lab, on the real network.
BROWSER = """#!/bin/sh
printf '%s\\n' "$*" >> '{kept}'
echo "lab: the web interface asked for is $* (the lab opens no browser; kept in {kept})" >&2
"""


def lab_desktop(lab):
    """Environment for the lab's programs: the lab's own configuration and
    data folders, whose default browser is the lab's, and its xdg-open
    first in the PATH."""
    top = lab.workdir / "desktop"
    for folder in ("config", "data/applications", "bin"):
        (top / folder).mkdir(parents=True, exist_ok=True)
    for name in ("lab-browser", "xdg-open"):
        program = top / "bin" / name
        program.write_text(BROWSER.format(kept=lab.workdir / "web-addresses.txt"))
        program.chmod(0o755)
    (top / "data" / "applications" / "lab-browser.desktop").write_text(
        f"[Desktop Entry]\nType=Application\nName=Lab browser\nExec={top / 'bin' / 'lab-browser'} %u\n"
    )
    (top / "config" / "mimeapps.list").write_text(
        "[Default Applications]\nx-scheme-handler/http=lab-browser.desktop\n"
        "x-scheme-handler/https=lab-browser.desktop\n"
    )
    tools = [top / "bin", lab.cli_path.parent, lab.devsim_path.parent, Path(PROGRAM).parent]
    return {
        "XDG_CONFIG_HOME": str(top / "config"),
        "XDG_DATA_HOME": str(top / "data"),
        "PATH": ":".join(map(str, tools)) + ":" + os.environ["PATH"],
    }


def session_env(lab, desktop):
    """The lab's login session: a home, a private runtime folder and GVfs
    without the machine's volume monitors, for Connect and Disconnect."""
    home, runtime = bus_session.session_folders(lab)
    env = dict(desktop, HOME=str(home), XDG_RUNTIME_DIR=str(runtime), GIO_USE_VOLUME_MONITOR="unix")
    # The caller's display stays reachable with the lab's own home.
    authority = os.environ.get("XAUTHORITY") or str(Path.home() / ".Xauthority")
    if Path(authority).exists():
        env["XAUTHORITY"] = authority
    return env


def in_session(command):
    """Inside the lab's bus: a desktop's keyring, unlocked at login, then
    `command`, with the caller's own standard error back."""
    caller_stderr = os.environ.pop(STDERR_VARIABLE, None)
    if caller_stderr is not None:
        os.dup2(int(caller_stderr), 2)
        os.close(int(caller_stderr))
    bus_session.unlock_keyring()
    os.execvp(command[0], command)


def session_command(command):
    return [sys.executable, str(Path(__file__).resolve()), "--in-session", *command]


def start_in_session(session, command, **popen):
    """`command` in the lab's session. The bus and the services it starts
    (GVfs, the keyring) write to the session's log, not the terminal: their
    chatter of activations and of the bus going away at the end is no news
    to the person in the lab; the command alone gets the caller's standard
    error, through a descriptor of its own."""
    caller_stderr = os.dup(2)
    try:
        session.env[STDERR_VARIABLE] = str(caller_stderr)
        with open(session.lab.workdir / "session.log", "a") as log:
            return session.start(*session_command(command), stderr=log, pass_fds=(caller_stderr,), **popen)
    finally:
        os.close(caller_stderr)


def run_headless(session):
    with xdisplay.XDisplay() as display:
        session.env["DISPLAY"], session.env["QT_QPA_PLATFORM"] = display.name, "xcb"
        program = start_in_session(session, [str(PROGRAM)])
        try:
            window = display.find_window(TITLE)
            if window is None:
                print("the window did not appear", file=sys.stderr)
                return 1
            display.click(window, 60, 48)
            subprocess.run(["sleep", "2"])
            shot = display.screenshot(ARTIFACTS / "lab-session.png", window)
            print(f"no display here: the window ran on {display.name}; screenshot: {shot}")
            display.key(window, "Escape")
            return program.wait(timeout=10)
        finally:
            if program.poll() is None:
                program.kill()


def run_in_lab(lab, command):
    with showcase.Showcase(lab) as devices:
        print(devices.legend(), flush=True)
        desktop = lab_desktop(lab)
        with bus_session.BusSession(lab, session_env(lab, desktop)) as session:
            if not command and not os.environ.get("DISPLAY"):
                return run_headless(session)
            return start_in_session(session, command or [str(PROGRAM)], stdin=None).wait()


def main(argv):
    if argv[:1] == ["--in-session"]:
        return in_session(argv[1:])
    if not lablib.is_root():
        print("the lab needs root: it builds network namespaces", file=sys.stderr)
        return 1
    command = argv[argv.index("--") + 1 :] if "--" in argv else None
    keep = "--keep" in (argv[: argv.index("--")] if "--" in argv else argv)
    lab = lablib.Lab(BUILD_DIR, subnets=2)
    try:
        with lab:
            return run_in_lab(lab, command)
    finally:
        if keep:
            print(f"the lab's folder is kept: {lab.workdir}")
        else:
            lablib.remove_run_folder(lab.workdir)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
