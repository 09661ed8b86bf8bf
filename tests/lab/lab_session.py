"""Runs the program inside a lab with simulated devices, then removes the lab.

    python3 tests/lab/lab_session.py                   # the window, three devices
    python3 tests/lab/lab_session.py -- lumora-cli discover
    python3 tests/lab/lab_session.py -- bash           # a shell in the program's namespace

The program's namespace has two interfaces (10.77.1.1 and 10.77.2.1); three
simulated devices answer there. The window opens on $DISPLAY; without one it
runs on a private X display for a few seconds and leaves a screenshot in
build/lab-artifacts/. Needs root. Nothing leaves the lab: a web interface is
opened in the lab's own browser, which only shows and keeps its address.
"""

import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import xdisplay  # noqa: E402
from test_window_lab import ARTIFACTS, PROGRAM, TITLE, add_demo_devices  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))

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
        f"[Desktop Entry]\nType=Application\nName=Lab browser\nExec={top / 'bin' / 'lab-browser'} %u\n")
    (top / "config" / "mimeapps.list").write_text(
        "[Default Applications]\nx-scheme-handler/http=lab-browser.desktop\n"
        "x-scheme-handler/https=lab-browser.desktop\n")
    tools = [top / "bin", lab.cli_path.parent, lab.devsim_path.parent, Path(PROGRAM).parent]
    return {"XDG_CONFIG_HOME": str(top / "config"), "XDG_DATA_HOME": str(top / "data"),
            "PATH": ":".join(map(str, tools)) + ":" + os.environ["PATH"]}


def run_headless(lab, desktop):
    with xdisplay.XDisplay() as display:
        program = subprocess.Popen(lab.host_exec(str(PROGRAM)), env=dict(display.env(), **desktop))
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


def main(argv):
    if not lablib.is_root():
        print("the lab needs root: it builds network namespaces", file=sys.stderr)
        return 1
    command = argv[argv.index("--") + 1:] if "--" in argv else None
    with lablib.Lab(BUILD_DIR, subnets=2) as lab:
        add_demo_devices(lab)
        desktop = lab_desktop(lab)
        env = dict(os.environ, **desktop)
        if command:
            return subprocess.call(lab.host_exec(*command), env=env)
        if not os.environ.get("DISPLAY"):
            return run_headless(lab, desktop)
        return subprocess.call(lab.host_exec(str(PROGRAM)), env=env)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
