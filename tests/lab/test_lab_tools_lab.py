"""The lab's own tools: a bus session that is cut short, displays started at
the same moment, and the lab session's browser, which is the lab's own and
never the caller's."""

import contextlib
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import xdisplay  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
LAB_SESSION = Path(__file__).resolve().parent / "lab_session.py"

RECORDER = """#!/bin/sh
echo "$*" > '{out}'
"""


def running_name(pid):
    """The program name of process `pid`, or None once it has ended."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return None
    name, state = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:][:1]
    return None if state in ("Z", "X") else name


class LabToolsTest(unittest.TestCase):
    def test_a_bus_session_cut_short_leaves_no_process_of_it_running(self):
        if not shutil.which("dbus-run-session") or not Path("/usr/libexec/gvfsd-fuse").exists():
            self.skipTest("needs dbus-run-session and GVfs with gvfsd-fuse")
        lab = lablib.Lab(BUILD_DIR).__enter__()
        self.addCleanup(lab.close)
        runtime = lab.workdir / "bus-runtime"
        runtime.mkdir(mode=0o700)
        env = {"HOME": str(lab.workdir), "XDG_RUNTIME_DIR": str(runtime), "GIO_USE_VOLUME_MONITOR": "unix"}
        # The bus starts GVfs, which mounts its folder with gvfsd-fuse; then
        # the session waits, as a hung test would, and is ended from outside.
        script = "gio mount -l >/dev/null 2>&1; echo started; exec sleep 60"
        with bus_session.BusSession(lab, env) as session:
            process = session.start("sh", "-c", script, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    text=True)
            self.addCleanup(process.stdout.close)
            self.assertEqual(process.stdout.readline(), "started\n")
            names = lambda: {pid: running_name(pid) for pid in session.processes()}
            self.assertTrue(lablib.wait_for(lambda: {"dbus-daemon", "gvfsd", "gvfsd-fuse"} <= set(names().values())),
                            names())
            seen = names()
            process.terminate()
            process.wait(timeout=10)
        alive = [(pid, name) for pid, name in seen.items() if running_name(pid) == name]
        self.assertEqual(alive, [], "processes of the session outlived it")

    def test_displays_started_at_once_each_get_a_number_of_their_own_and_outlive_each_other(self):
        if not shutil.which("Xvfb") or not shutil.which("xdpyinfo"):
            self.skipTest("needs Xvfb and xdpyinfo")
        answers = lambda display: subprocess.run(["xdpyinfo", "-display", display.name],
                                                 capture_output=True).returncode == 0
        with contextlib.ExitStack() as stack:
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                displays = list(pool.map(lambda _: stack.enter_context(xdisplay.XDisplay()), range(4)))
            self.assertEqual(len({display.number for display in displays}), 4)
            # A server that ends takes nothing of another's with it.
            displays[0].close()
            self.assertEqual([answers(display) for display in displays[1:]], [True] * 3)

    def test_the_lab_session_opens_a_web_interface_in_the_labs_browser_not_the_callers(self):
        # The caller's own desktop: a default browser and an xdg-open that
        # write down what they were given.
        caller = Path(tempfile.mkdtemp(prefix="lumora-caller-"))
        self.addCleanup(shutil.rmtree, caller, True)
        for folder in ("config", "data/applications", "bin", "out"):
            (caller / folder).mkdir(parents=True)
        for name in ("caller-browser", "xdg-open"):
            (caller / "bin" / name).write_text(RECORDER.format(out=caller / "out" / name))
            (caller / "bin" / name).chmod(0o755)
        (caller / "config" / "mimeapps.list").write_text(
            "[Default Applications]\nx-scheme-handler/http=caller.desktop\nx-scheme-handler/https=caller.desktop\n")
        (caller / "data" / "applications" / "caller.desktop").write_text(
            f"[Desktop Entry]\nType=Application\nName=Caller\nExec={caller / 'bin' / 'caller-browser'} %u\n")
        env = dict(os.environ, XDG_CONFIG_HOME=str(caller / "config"), XDG_DATA_HOME=str(caller / "data"),
                   PATH=f"{caller / 'bin'}:{os.environ['PATH']}", LUMORA_BUILD_DIR=str(BUILD_DIR))
        env.pop("DISPLAY", None)
        result = subprocess.run([sys.executable, str(LAB_SESSION), "--", "lumora-cli", "open", "10.77.1.20"],
                                env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("lab: the web interface asked for is http://10.77.1.20 (the lab opens no browser",
                      result.stderr)
        self.assertEqual(sorted(p.name for p in (caller / "out").iterdir()), [], "the caller's browser was started")


def main():
    return lablib.run_lab_module(__name__, BUILD_DIR)


if __name__ == "__main__":
    sys.exit(main())
