"""Network drives against a real Samba server: lumora-cli's drives commands
over GVfs, in a lab namespace with a private session bus.

The outer run builds the lab and starts smbd in a device namespace; each
login session is then one inner run inside the program's namespace, under
its own dbus-run-session (GVfs and its mounts end with the session)."""

import json
import os
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import samba  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
CLI = BUILD_DIR / "tools" / "cli" / "lumora-cli"
SKIP_CODE = 77
SESSION_SECONDS = 240
FAST_SECONDS = 3.0
HOST = "NAS-SMB"
# A lookup that GVfs leaves unanswered ends after about two seconds.
LOOKUP_SECONDS = 2.0
NO_ANSWER = "The desktop's file service does not answer."


def drives(*args, password=None):
    start = time.monotonic()
    result = subprocess.run(
        [str(CLI), "drives", *args],
        input=password if password is not None else "",
        capture_output=True,
        text=True,
        timeout=60,
    )
    return result.returncode, result.stdout, result.stderr.strip(), time.monotonic() - start


def share(name):
    return f"\\\\{HOST}\\{name}"


def links():
    return Path(os.environ["HOME"]) / "Network Drives"


def listing():
    status, out, err, _ = drives()
    assert status == 0, err
    return dict(line.split(None, 1) for line in out.splitlines())


def letters_json():
    """The letters of `drives --json`, by letter."""
    status, out, err, _ = drives("--json")
    assert status == 0, err
    return {entry["letter"]: entry for entry in json.loads(out)["drives"]}


def share_mounted(name):
    """Whether GVfs shows the share under its FUSE folder; it goes there
    shortly after an unmount returns."""
    gvfs = Path(os.environ["XDG_RUNTIME_DIR"]) / "gvfs"
    for _ in range(40):
        mounted = any(entry.name.endswith(f",share={name}") for entry in gvfs.iterdir()) if gvfs.is_dir() else False
        if not mounted:
            return False
        time.sleep(0.05)
    return True


def fill(folder):
    """Takes every block and every inode of the file system at `folder`."""
    block = os.open(folder / "filler", os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        for _ in range(100000):
            os.write(block, b"\0" * 4096)
    except OSError:
        pass
    finally:
        os.close(block)
    for n in range(100000):
        try:
            (folder / f"filler-{n}").touch()
        except OSError:
            return
    raise AssertionError(f"{folder} does not fill up")


def empty(folder):
    for filler in folder.glob("filler*"):
        filler.unlink()


def hold(path, cwd=None):
    """A process of ours that keeps `path` open (or, with None, only sits
    in its working directory `cwd`) until it is stopped."""
    code = (
        "import sys, time\nf = open(sys.argv[1]) if sys.argv[1] else None\nprint('ready', flush=True)\ntime.sleep(60)"
    )
    process = subprocess.Popen(
        [sys.executable, "-c", code, str(path or "")], cwd=cwd, stdout=subprocess.PIPE, text=True
    )
    assert process.stdout.readline() == "ready\n"
    return process


def stop(process):
    process.kill()
    process.wait(timeout=10)


def session_gvfsd():
    """The pid of the GVfs daemon of this test's own session bus."""
    mark = ("DBUS_SESSION_BUS_ADDRESS=" + os.environ["DBUS_SESSION_BUS_ADDRESS"]).encode()
    for entry in Path("/proc").iterdir():
        try:
            if (
                entry.name.isdigit()
                and (entry / "comm").read_text().strip() == "gvfsd"
                and mark in (entry / "environ").read_bytes().split(b"\0")
            ):
                return int(entry.name)
        except OSError:
            continue
    return None


class FirstSession(unittest.TestCase):
    def test_a_drop_whose_record_cannot_be_written_keeps_the_share(self):
        # The configuration folder on a tiny file system of its own, for this
        # test only: full (not a block nor an inode left), then read-only.
        config = Path(os.environ["HOME"]) / "tiny-config"
        config.mkdir(mode=0o700)
        subprocess.run(
            ["mount", "-t", "tmpfs", "-o", "size=64k,nr_inodes=16,mode=0700", "tmpfs", str(config)], check=True
        )
        saved = os.environ["XDG_CONFIG_HOME"]
        os.environ["XDG_CONFIG_HOME"] = str(config)
        records = config / "varnel-lumora" / "remembered-drives"
        try:
            status, _, err, _ = drives("connect", "Q", share("public"))
            self.assertEqual(status, 0, err)
            for fault, cause in (("full", "No space left on device"), ("read-only", "Read-only file system")):
                with self.subTest(fault):
                    if fault == "full":
                        fill(config)
                    else:
                        empty(config)
                        subprocess.run(["mount", "-o", "remount,ro", str(config)], check=True)
                    status, out, err, _ = drives("disconnect", "Q")
                    self.assertEqual((status, out), (1, ""))
                    self.assertRegex(
                        err,
                        r"^Nothing was disconnected\. The file .*/remembered-drives.* could not be "
                        r"[a-z]+: " + cause + r"\.$",
                    )
                    # The list, the record and the mount still agree.
                    self.assertEqual(letters_json()["Q"]["remotePath"], share("public"))
                    self.assertEqual(records.read_text(), f"Q\t{share('public')}\t\n")
                    self.assertEqual((links() / "Q" / "readme.txt").read_text(), "public share\n")
            subprocess.run(["mount", "-o", "remount,rw", str(config)], check=True)
            status, _, err, _ = drives("disconnect", "Q")
            self.assertEqual(status, 0, err)
            self.assertNotIn("Q", letters_json())
            self.assertEqual(records.read_text(), "")
            self.assertFalse(share_mounted("public"))

            # A connection whose record cannot be written is undone.
            fill(config)
            status, _, err, _ = drives("connect", "P", share("public"))
            self.assertEqual(status, 1)
            self.assertIn("The drive letter could not be recorded.", err)
            self.assertNotIn("P", letters_json())
            self.assertFalse((links() / "P").exists())
            self.assertFalse(share_mounted("public"))
        finally:
            os.environ["XDG_CONFIG_HOME"] = saved
            subprocess.run(["umount", str(config)], check=False)
            config.rmdir()

    def test_guest_share(self):
        status, out, err, _ = drives("connect", "Z", share("public"))
        self.assertEqual((status, out), (0, "Successfully mapped drive.\n"), err)
        self.assertEqual((links() / "Z" / "readme.txt").read_text(), "public share\n")
        self.assertEqual(listing()["Z:"], share("public"))

    def test_password_share_right_wrong_and_with_a_domain(self):
        status, _, err, _ = drives("connect", "Y", share("private"), "--user", "alice", password="Wonder-land1\n")
        self.assertEqual(status, 0, err)
        self.assertEqual((links() / "Y" / "secret.txt").read_text(), "private share\n")

        status, _, err, seconds = drives("connect", "X", share("private"), "--user", "alice", password="wrong\n")
        self.assertEqual(status, 1)
        self.assertIn("user name or password is incorrect", err)
        self.assertLess(seconds, FAST_SECONDS)
        self.assertNotIn("X:", listing())

        status, _, err, _ = drives(
            "connect", "V", share("private"), "--user", "LABGROUP\\alice", "--session", password="Wonder-land1\n"
        )
        self.assertEqual(status, 0, err)
        self.assertEqual(listing()["V:"], share("private"))

    def test_refused_and_missing_shares_and_an_unknown_name_fail_fast(self):
        for letter, path, reason in (
            ("W", share("closed"), "may not use this share"),
            ("W", share("nothere"), "no share of that name"),
            ("W", "\\\\nas-nowhere\\public", "The name nas-nowhere is not known on this network."),
        ):
            status, _, err, seconds = drives("connect", letter, path)
            self.assertEqual(status, 1)
            self.assertIn(reason, err)
            self.assertLess(seconds, FAST_SECONDS, path)
        self.assertNotIn("W:", listing())
        self.assertFalse((links() / "W").exists())

    def test_a_letter_in_use(self):
        drives("connect", "R", share("public"), "--session")
        status, _, err, _ = drives("connect", "R", share("private"), "--user", "alice", password="Wonder-land1\n")
        self.assertEqual((status, err), (1, "The drive letter is already in use."))
        self.assertEqual(listing()["R:"], share("public"))
        self.assertEqual(drives("disconnect", "R")[0], 0)

    def test_forced_drop_with_a_file_open(self):
        status, _, err, _ = drives(
            "connect", "U", share("private"), "--user", "alice", "--session", password="Wonder-land1\n"
        )
        self.assertEqual(status, 0, err)
        with open(links() / "U" / "secret.txt") as opened:
            status, out, err, _ = drives("disconnect", "U", "--force")
            self.assertEqual((status, out), (0, "Successfully unmapped drive.\n"), err)
            with self.assertRaises(OSError):
                opened.read()
        self.assertNotIn("U:", listing())
        self.assertFalse((links() / "U").exists())
        status, _, err, _ = drives("disconnect", "U")
        self.assertEqual((status, err), (1, "This drive letter has no network connection."))

    def test_an_unforced_drop_refuses_while_the_share_is_in_use(self):
        status, _, err, _ = drives("connect", "T", share("public"), "--session")
        self.assertEqual(status, 0, err)
        reader = hold(links() / "T" / "readme.txt")
        sitter = hold(None, cwd=links() / "T")
        try:
            status, _, err, _ = drives("disconnect", "T")
            self.assertEqual(status, 1)
            self.assertRegex(
                err,
                r"^The drive is in use by python3 \(process (\d+)\)\. Close its files there, "
                r"or force the disconnection\.$",
            )
            self.assertIn(int(err.split("process ")[1].split(")")[0]), (reader.pid, sitter.pid))
            self.assertEqual(listing()["T:"], share("public"))
            stop(reader)
            status, _, err, _ = drives("disconnect", "T")
            self.assertEqual(
                (status, err),
                (
                    1,
                    f"The drive is in use by python3 (process {sitter.pid}). Close "
                    "its files there, or force the disconnection.",
                ),
            )
            self.assertEqual((links() / "T" / "readme.txt").read_text(), "public share\n")

            status, out, err, _ = drives("disconnect", "T", "--force")
            self.assertEqual((status, out), (0, "Successfully unmapped drive.\n"), err)
            self.assertNotIn("T:", listing())
        finally:
            for process in (reader, sitter):
                if process.poll() is None:
                    stop(process)

    def test_zz_reading_back_every_letter(self):
        self.assertEqual(listing(), {"Z:": share("public"), "Y:": share("private"), "V:": share("private")})

    def test_zz_a_stopped_gvfs_holds_nothing_back(self):
        gvfsd = session_gvfsd()
        self.assertIsNotNone(gvfsd)
        os.kill(gvfsd, signal.SIGSTOP)
        try:
            status, out, err, seconds = drives()
            self.assertEqual(status, 0, err)
            self.assertEqual(out.splitlines(), [f"{letter}:  (not known now) {NO_ANSWER}" for letter in "ZYV"])
            self.assertLess(seconds, LOOKUP_SECONDS + FAST_SECONDS, "one lookup waits, the rest do not")
            for command in (("disconnect", "Z"), ("connect", "W", share("public"))):
                status, _, err, seconds = drives(*command)
                self.assertEqual((status, err), (1, NO_ANSWER), command)
                self.assertLess(seconds, LOOKUP_SECONDS + FAST_SECONDS, command)
        finally:
            os.kill(gvfsd, signal.SIGCONT)
        self.assertEqual(listing()["Z:"], share("public"))


class NextSession(unittest.TestCase):
    def test_remembered_letters_come_back_on_restore(self):
        # A new login on the same runtime folder: nothing mounted; the
        # session letter V went with the old session.
        self.assertIn("V\t", (Path(os.environ["XDG_RUNTIME_DIR"]) / "varnel-lumora" / "session-drives").read_text())
        self.assertEqual(listing(), {"Z:": "(remembered, not connected now)", "Y:": "(remembered, not connected now)"})
        status, _, err, seconds = drives("restore")
        # No password is stored by us, and this session has no keyring: the
        # password share stays unrestored after its bounded retries.
        self.assertEqual(status, 1)
        self.assertIn("1 remembered drive letter could not be connected.", err)
        self.assertLess(seconds, 60)
        self.assertEqual(listing(), {"Z:": share("public"), "Y:": "(remembered, not connected now)"})
        self.assertEqual((links() / "Z" / "readme.txt").read_text(), "public share\n")
        autostart = Path(os.environ["XDG_CONFIG_HOME"]) / "autostart" / "varnel-lumora-drives.desktop"
        self.assertIn(" drives restore", autostart.read_text())


def inner(phase):
    return bus_session.run_cases_here({"first": FirstSession, "next": NextSession}[phase])


def run_session(lab, phase, home):
    # One runtime folder for both logins, as for a user who lingers: the
    # session letters must not outlive their session all the same.
    runtime = lab.workdir / "runtime"
    runtime.mkdir(mode=0o700, exist_ok=True)
    env = {
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_RUNTIME_DIR": str(runtime),
        "GIO_USE_VOLUME_MONITOR": "unix",
        "LUMORA_BUILD_DIR": str(BUILD_DIR),
    }
    result = bus_session.run(
        lab, sys.executable, Path(__file__).resolve(), "--inner", phase, env=env, timeout=SESSION_SECONDS
    )
    return bus_session.counts_of(result)


def outer():
    missing = samba.missing_session_tools()
    if not lablib.is_root() or missing:
        print(f"drive tests skipped: they need root, iproute2, Samba and GVfs (missing: {missing})")
        return SKIP_CODE
    totals = {"passed": 0, "failed": 0}
    with lablib.Lab(BUILD_DIR) as lab:
        server = samba.SambaServer(lab, HOST, 1, 20).start()
        try:
            home = lab.workdir / "home"
            home.mkdir(mode=0o700)
            for phase in ("first", "next"):
                counts = run_session(lab, phase, home)
                totals = {k: totals[k] + counts[k] for k in totals}
        finally:
            server.stop()
    return bus_session.closing_status(totals)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2]))
    sys.exit(outer())
