"""The lab's own tools: a bus session that is cut short, displays started at
the same moment, the lab session's browser, which is the lab's own and
never the caller's, the lab session's devices, each showing what its legend
promises, and a build that, done twice, has nothing to do the second time."""

import contextlib
import concurrent.futures
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import samba  # noqa: E402
import showcase  # noqa: E402
import xdisplay  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
LAB_SESSION = Path(__file__).resolve().parent / "lab_session.py"
TOP = Path(__file__).resolve().parents[2]

# What the legend promises of each device, checked from inside the lab
# session as a person there would: (case, shell command, exit status, a
# piece of what it prints). The share cases run in order, one session.
PUBLIC, PRIVATE = f"'\\\\{showcase.SHARE_DEVICE}\\public'", f"'\\\\{showcase.SHARE_DEVICE}\\private'"
FETCH_HTTPS = (
    "python3 -c 'import ssl, sys, urllib.request; "
    "print(urllib.request.urlopen(sys.argv[1], context=ssl._create_unverified_context(), timeout=10)"
    ".read().decode())' "
)
LEGEND_CASES = [
    ("shares listed", f"smbclient -N -g -L //{showcase.SHARE_DEVICE}", 0, "Disk|private|"),
    (
        "guest share connected",
        f'lumora-cli drives connect Z {PUBLIC} && cat "$HOME/Network Drives/Z/readme.txt"',
        0,
        "public share",
    ),
    (
        "password share connected",
        f"echo {samba.SambaServer.PASSWORD} | lumora-cli drives connect Y {PRIVATE} --user {samba.SambaServer.USER} "
        '&& cat "$HOME/Network Drives/Y/secret.txt"',
        0,
        "private share",
    ),
    (
        "share disconnected",
        "lumora-cli drives disconnect Z && echo \"letters: $(lumora-cli drives | cut -c1-2 | tr '\\n' ' ')end\"",
        0,
        "letters: Y: end",
    ),
    ("default login refused", f"lumora-cli login {showcase.LOGIN_ADDRESS} </dev/null", 4, ""),
    (
        "password from the legend accepted",
        f"echo {showcase.ADMIN_PASSWORD} | lumora-cli login {showcase.LOGIN_ADDRESS}",
        0,
        "Login accepted.",
    ),
    (
        "https page opened",
        f"lumora-cli open {showcase.HTTPS_ADDRESS} --print",
        0,
        f"https://{showcase.HTTPS_ADDRESS}\n",
    ),
    ("https page served", FETCH_HTTPS + f"https://{showcase.HTTPS_ADDRESS}/", 0, "<h1>NAS-LAB</h1>"),
    ("http page opened", f"lumora-cli open {showcase.SHARE_ADDRESS} --print", 0, f"http://{showcase.SHARE_ADDRESS}\n"),
    (
        "no web server",
        f"lumora-cli open {showcase.NO_WEB_ADDRESS} --print",
        5,
        f"NAS-ARCHIVE ({showcase.NO_WEB_ADDRESS}) has no web interface on port 80.",
    ),
    ("runtime folder private", 'stat -c %a "$XDG_RUNTIME_DIR"', 0, "700"),
]

RECORDER = """#!/bin/sh
echo "$*" > '{out}'
"""


def running_name(pid):
    """The program name of process `pid`, or None once it has ended."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return None
    name, state = stat[stat.index("(") + 1 : stat.rindex(")")], stat[stat.rindex(")") + 2 :][:1]
    return None if state in ("Z", "X") else name


def run_lab_session(env, *command, timeout):
    """`command` in the lab `scripts/run.sh --lab` makes, with no display."""
    env = {name: value for name, value in env.items() if name != "DISPLAY"}
    return subprocess.run(
        [sys.executable, str(LAB_SESSION), "--", *command],
        env=env,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        text=True,
        timeout=timeout,
    )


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
            process = session.start("sh", "-c", script, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            self.addCleanup(process.stdout.close)
            self.assertEqual(process.stdout.readline(), "started\n")

            def names():
                return {pid: running_name(pid) for pid in session.processes()}

            self.assertTrue(
                lablib.wait_for(lambda: {"dbus-daemon", "gvfsd", "gvfsd-fuse"} <= set(names().values())), names()
            )
            seen = names()
            process.terminate()
            process.wait(timeout=10)
        alive = [(pid, name) for pid, name in seen.items() if running_name(pid) == name]
        self.assertEqual(alive, [], "processes of the session outlived it")

    def test_displays_started_at_once_each_get_a_number_of_their_own_and_outlive_each_other(self):
        if not shutil.which("Xvfb") or not shutil.which("xdpyinfo"):
            self.skipTest("needs Xvfb and xdpyinfo")

        # As the program in a lab's namespace reaches its display: by the
        # socket file alone, for the other kind of socket stays in the
        # namespace its server started in.
        def answers(display):
            command = ["unshare", "--net", "xdpyinfo", "-display", display.name]
            return subprocess.run(command, capture_output=True).returncode == 0

        with contextlib.ExitStack() as stack:
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                displays = list(pool.map(lambda _: stack.enter_context(xdisplay.XDisplay()), range(4)))
            self.assertEqual(len({display.number for display in displays}), 4)
            self.assertEqual([answers(display) for display in displays], [True] * 4)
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
            "[Default Applications]\nx-scheme-handler/http=caller.desktop\nx-scheme-handler/https=caller.desktop\n"
        )
        (caller / "data" / "applications" / "caller.desktop").write_text(
            f"[Desktop Entry]\nType=Application\nName=Caller\nExec={caller / 'bin' / 'caller-browser'} %u\n"
        )
        env = dict(
            os.environ,
            XDG_CONFIG_HOME=str(caller / "config"),
            XDG_DATA_HOME=str(caller / "data"),
            PATH=f"{caller / 'bin'}:{os.environ['PATH']}",
            LUMORA_BUILD_DIR=str(BUILD_DIR),
        )
        result = run_lab_session(env, "lumora-cli", "open", "10.77.1.20", timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("lab: the web interface asked for is http://10.77.1.20 (the lab opens no browser", result.stderr)
        self.assertEqual(sorted(p.name for p in (caller / "out").iterdir()), [], "the caller's browser was started")

    def test_the_lab_sessions_devices_show_what_the_legend_says(self):
        if not samba.available() or not shutil.which("dbus-run-session") or not shutil.which("smbclient"):
            self.skipTest("needs Samba, smbclient and dbus-run-session")
        script = 'echo "@@ home $HOME"\n' + "".join(
            f"echo {shlex.quote('@@ case ' + name)}\n{{ {command}\n}} 2>&1\necho \"@@ status $?\"\n"
            for name, command, _, _ in LEGEND_CASES
        )
        result = run_lab_session(dict(os.environ, LUMORA_BUILD_DIR=str(BUILD_DIR)), "sh", "-c", script, timeout=240)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        legend = result.stdout.split("@@", 1)[0]
        for name in (
            "NAS-OFFICE",
            "NAS-ARCHIVE",
            "NAS-LAB",
            "NAS-SECURE",
            showcase.ADMIN_PASSWORD,
            samba.SambaServer.PASSWORD,
        ):
            self.assertIn(name, legend)
        home = Path(result.stdout.split("@@ home ", 1)[1].split("\n", 1)[0])
        cases = {}
        for block in result.stdout.split("@@ case ")[1:]:
            name, rest = block.split("\n", 1)
            output, status = rest.rsplit("@@ status ", 1)
            cases[name] = (int(status.split()[0]), output)
        for name, _, status, shown in LEGEND_CASES:
            with self.subTest(name):
                self.assertIn(name, cases, result.stdout + result.stderr)
                self.assertEqual(cases[name][0], status, cases[name][1])
                self.assertIn(shown, cases[name][1])
        self.assertFalse(home.parent.exists(), "the run's folder was kept without --keep")

    def test_a_second_build_of_an_unchanged_tree_has_no_work(self):
        env = dict(os.environ, LUMORA_BUILD_DIR=str(BUILD_DIR))
        builds = [
            subprocess.run(
                ["bash", str(TOP / "scripts" / "build.sh")], env=env, capture_output=True, text=True, timeout=1800
            )
            for _ in range(2)
        ]
        for build in builds:
            self.assertEqual(build.returncode, 0, build.stdout + build.stderr)
        self.assertIn("ninja: no work to do.", builds[1].stdout, builds[1].stdout)


def main():
    return lablib.run_lab_module(__name__, BUILD_DIR)


if __name__ == "__main__":
    sys.exit(main())
