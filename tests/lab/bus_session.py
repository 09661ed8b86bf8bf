"""A login session's bus for the lab's tests: dbus-run-session in the lab's
program namespace, and an end that leaves nothing of the session behind.

dbus-run-session ends its bus when its program ends, but when it is itself
ended (a timeout, a run that is cut short) the bus, GVfs's daemons (gvfsd,
gvfsd-fuse with its mount, the volume monitors) and a keyring daemon go on
running, none of them in its process group. So every process of a session
carries one mark in its environment, which the bus hands on to the services
it starts; the session's end finds them by it and ends them by their ids."""

import json
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest
import uuid
from pathlib import Path

from lab import pid_namespace_id

MARK = "LUMORA_LAB_BUS"
GRACE_SECONDS = 5.0


def marked_processes():
    """{pid: mark} of every process whose environment has a session mark.
    A process that has ended (a zombie too) shows no environment."""
    found = {}
    prefix = f"{MARK}=".encode()
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            environment = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        for variable in environment:
            if variable.startswith(prefix):
                found[int(entry.name)] = variable[len(prefix) :].decode(errors="replace")
                break
    return found


def _signal(pids, number):
    for pid in pids:
        try:
            os.kill(pid, number)
        except ProcessLookupError:
            pass


def _unmount_fuse_of(pid):
    """gvfsd-fuse unmounts its folder when ended politely; one that has to
    be killed leaves it mounted in its mount namespace, so it goes first."""
    try:
        arguments = Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")
        if Path(f"/proc/{pid}/comm").read_text().strip() != "gvfsd-fuse" or len(arguments) < 2:
            return
    except OSError:
        return
    subprocess.run(
        ["nsenter", "-t", str(pid), "-m", "umount", "-l", arguments[1].decode()], capture_output=True, timeout=10
    )


def _ended(pid):
    """Gone, or a zombie: an exiting process loses its environment before
    it has ended, so the mark alone does not say it."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return True
    return stat[stat.rindex(")") + 2 :][:1] in ("Z", "X")


def _wait_ended(pids, seconds):
    deadline = time.monotonic() + seconds
    while True:
        left = [pid for pid in pids if not _ended(pid)]
        if not left or time.monotonic() >= deadline:
            return left
        time.sleep(0.05)


def end_session(mark):
    """Ends every process of the session `mark`: politely, then for certain,
    and waits for their end. Raises when one survives even that."""
    seen = set()
    for number in (signal.SIGTERM, signal.SIGKILL):
        pids = [pid for pid, value in marked_processes().items() if value == mark]
        seen.update(pids)
        if number == signal.SIGKILL:
            for pid in pids:
                _unmount_fuse_of(pid)
        _signal(pids, number)
        _wait_ended(seen, GRACE_SECONDS)
    left = [pid for pid in seen if not _ended(pid)]
    if left:
        raise RuntimeError(f"processes {left} of the bus session {mark} did not end")


def _owner_gone(mark):
    """Whether the test process that made the session `mark` has ended; a
    session of another pid namespace's run is never looked at."""
    try:
        owner, rest = mark.split("p", 1)
        namespace = int(rest.split("x", 1)[0])
        owner = int(owner)
    except ValueError:
        return False
    if namespace != pid_namespace_id():
        return False
    try:
        os.kill(owner, 0)
    except ProcessLookupError:
        return True
    except PermissionError:
        return False
    return False


def sweep_dead_sessions():
    """Ends what is left of the sessions of test runs that were killed."""
    for mark in set(marked_processes().values()):
        if _owner_gone(mark):
            end_session(mark)


class BusSession:
    """with BusSession(lab, env) as session: session.start(program, ...)

    Programs run in `lab`'s program namespace under dbus-run-session, with
    this process's environment and `env` over it, the whole session inside
    what the command prefix `within` enters (another root, say) when given;
    on leaving, every process of the session has ended."""

    def __init__(self, lab, env=None, within=()):
        self.lab = lab
        self.within = list(within)
        self.mark = f"{os.getpid()}p{pid_namespace_id()}x{uuid.uuid4().hex[:8]}"
        self.env = dict(os.environ, **(env or {}))
        self.env[MARK] = self.mark
        # The program's bus is the session's own.
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.started = []

    def __enter__(self):
        sweep_dead_sessions()
        return self

    def __exit__(self, *exc):
        self.end()
        return False

    def start(self, *program, **popen):
        """dbus-run-session running `program`, as a Popen."""
        popen.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(
            self.lab.host_exec(*self.within, "dbus-run-session", "--", *map(str, program)), env=self.env, **popen
        )
        self.started.append(process)
        return process

    def processes(self):
        """The ids of the session's processes now."""
        return sorted(pid for pid, mark in marked_processes().items() if mark == self.mark)

    def end(self):
        end_session(self.mark)
        for process in self.started:
            process.wait(timeout=GRACE_SECONDS)


def session_folders(lab):
    """A home and a runtime folder of a session's own in the lab's folder,
    of mode 0700 as a desktop's are (Qt and the one-window guard want the
    runtime folder so)."""
    home, runtime = lab.workdir / "home", lab.workdir / "runtime"
    for folder in (home, runtime):
        folder.mkdir(mode=0o700, exist_ok=True)
        folder.chmod(0o700)
    return home, runtime


def unlock_keyring(check=False):
    """Inside a session: a desktop's keyring, unlocked as at login. GVfs
    keeps a remembered share's password there, and a keyring that exists
    but was never made would ask for a password of its own on the display."""
    if shutil.which("gnome-keyring-daemon"):
        subprocess.run(
            ["gnome-keyring-daemon", "--unlock", "--components=secrets"],
            input="unlock",
            capture_output=True,
            text=True,
            timeout=30,
            check=check,
        )


def desktop_env(lab, display, **more):
    """A user's variables for a session on `display`, made afresh in the
    lab's folder: its own home and runtime folder, the lab's build, the X
    platform; `more` added."""
    home, runtime = session_folders(lab)
    return {
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_RUNTIME_DIR": str(runtime),
        "LUMORA_BUILD_DIR": str(lab.build_dir),
        "DISPLAY": display.name,
        "QT_QPA_PLATFORM": "xcb",
        **more,
    }


def run(lab, *program, env=None, input=None, text=True, timeout=120, within=()):
    """As subprocess.run with its output captured: `program` in a session of
    its own (inside `within`, as BusSession has it), which has ended when
    this returns or raises (TimeoutExpired after `timeout` seconds, as
    subprocess.run does)."""
    with BusSession(lab, env, within) as session:
        process = session.start(
            *program,
            stdin=subprocess.PIPE if input is not None else subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=text,
        )
        try:
            out, err = process.communicate(input, timeout=timeout)
        except subprocess.TimeoutExpired:
            session.end()
            out, err = process.communicate()
            raise subprocess.TimeoutExpired(process.args, timeout, out, err) from None
        return subprocess.CompletedProcess(process.args, process.returncode, out, err)


# A test module whose cases must run inside a session runs them in a process
# of their own there ("--inner"), which prints one RESULT line of counts for
# the test process outside.
RESULT = "RESULT "


def run_cases_here(case_class):
    """In the session's process: runs `case_class`'s tests, prints their
    counts for the process outside; 0 when they all passed."""
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(case_class)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    failed = len(result.failures) + len(result.errors)
    print(RESULT + json.dumps({"passed": result.testsRun - failed, "failed": failed}), flush=True)
    return 0 if result.wasSuccessful() else 1


def closing_status(counts):
    """Prints the closing count line of `counts`; the exit status they make."""
    print(f"{counts['passed']} passed, {counts['failed']} failed")
    return 0 if counts["failed"] == 0 else 1


def counts_of(result):
    """The counts a finished inner run printed, its output passed on; with
    none printed, one failure. Its standard error's end is shown when
    something failed."""
    print(result.stdout, end="")
    summary = [line for line in result.stdout.splitlines() if line.startswith(RESULT)]
    counts = json.loads(summary[-1][len(RESULT) :]) if summary else {"passed": 0, "failed": 1}
    if counts["failed"]:
        print(result.stderr[-4000:], file=sys.stderr)
    return counts
