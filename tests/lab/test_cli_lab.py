"""lumora-cli's output and command line, end to end: JSON documents that stay
valid whatever bytes the devices send, two devices at one address warned of,
usage errors that reach no device, and share passwords longer than the
window's dialog takes, against Samba."""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import samba  # noqa: E402
from window_session import wait_for  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
FAST_SECONDS = 3.0
NOBODY = 65534


def run_cli(lab, *args, input=b"", env=None, session_bus=False):
    """lumora-cli in the lab's program namespace; bytes in and out: (status, stdout, stderr)."""
    if session_bus:
        result = bus_session.run(lab, lab.cli_path, *args, env=env, input=input, text=False)
    else:
        result = subprocess.run(
            lab.host_exec("env", *[f"{k}={v}" for k, v in (env or {}).items()], str(lab.cli_path), *args),
            input=input,
            capture_output=True,
            timeout=120,
        )
    return result.returncode, result.stdout, result.stderr


def reads_standard_input(pid):
    """Whether `pid` waits in a read of its standard input."""
    read = {"x86_64": "0", "aarch64": "63"}[os.uname().machine]
    try:
        return Path(f"/proc/{pid}/syscall").read_text().split()[:2] == [read, "0x0"]
    except OSError:
        return False


def document(test, out):
    """The JSON document of `out`: strict UTF-8, no raw control byte, version 1."""
    text = out.decode("utf-8")  # strict: a stray byte fails here
    test.assertEqual([c for c in text if ord(c) < 0x20 and c != "\n"], [], text)
    parsed = json.loads(text)
    test.assertEqual(parsed["version"], 1)
    return parsed


def private_folders(lab, name):
    home = lab.workdir / name
    runtime = home / "runtime"
    runtime.mkdir(parents=True, mode=0o700)
    return {
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_RUNTIME_DIR": str(runtime),
        "GIO_USE_VOLUME_MONITOR": "unix",
    }


class CliLabTest(unittest.TestCase):
    def lab(self):
        lab = lablib.Lab(BUILD_DIR)
        lab.__enter__()
        self.addCleanup(lab.close)
        return lab

    def test_odd_device_names_leave_the_discovery_document_valid(self):
        lab = self.lab()
        # A later --name wins: the host name stays plain, the device sends raw bytes.
        names = {
            20: (b"NAS-PLAIN", "NAS-PLAIN"),
            21: (b"NAS-\xff\xfe", "NAS-\ufffd\ufffd"),
            22: (b"Caf\xc3", "Caf\ufffd"),
            23: (b'NAS\x1b[2J\x07"\\\x7f', 'NAS\x1b[2J\x07"\\\x7f'),
            24: (b"Latin-1 M\xfcller", "Latin-1 M\ufffdller"),
            # The simulator sends at most 255 bytes: this name ends inside its last character.
            25: ("é".encode() * 200, "é" * 127 + "\ufffd"),
        }
        for octet, (raw, _) in names.items():
            lab.add_device(f"nas-{octet}", 1, octet, "--name", raw)
        status, out, err = run_cli(lab, "discover", "--json")
        self.assertEqual(status, 0, err)
        devices = {d["ip"]: d for d in document(self, out)["devices"]}
        self.assertEqual(
            {ip: d["name"] for ip, d in devices.items()},
            {f"10.77.1.{octet}": shown for octet, (_, shown) in names.items()},
        )
        self.assertEqual(devices["10.77.1.21"]["localAddress"], "10.77.1.1")

        status, out, err = run_cli(lab, "discover")
        self.assertEqual(status, 0, err)
        table = out.decode("utf-8")
        self.assertNotIn("\x1b", table)
        self.assertIn('NAS?[2J?"\\?', table)
        self.assertIn("NAS-\ufffd\ufffd", table)

    def test_volumes_domain_and_ssl_as_json(self):
        lab = self.lab()
        lab.add_device(
            "NAS-Q",
            1,
            20,
            "--volumes",
            b"public:Fotos \xff:media\x1b[0m",
            "--domain",
            b"LAB\xffGROUP\x01",
            "--ssl",
            "1",
        )
        status, out, err = run_cli(lab, "volumes", "10.77.1.20", "--json")
        self.assertEqual(status, 0, err)
        self.assertEqual(
            document(self, out),
            {"version": 1, "ip": "10.77.1.20", "volumes": ["public", "Fotos \ufffd", "media\x1b[0m"]},
        )
        status, out, err = run_cli(lab, "domain", "--json", "10.77.1.20")
        self.assertEqual(status, 0, err)
        self.assertEqual(document(self, out), {"version": 1, "ip": "10.77.1.20", "domain": "LAB\ufffdGROUP\x01"})
        status, out, err = run_cli(lab, "ssl", "10.77.1.20", "--json")
        self.assertEqual(status, 0, err)
        self.assertEqual(document(self, out), {"version": 1, "ip": "10.77.1.20", "ssl": "1"})

        # The text forms show the same answers without their control characters.
        self.assertEqual(run_cli(lab, "volumes", "10.77.1.20")[1], "public\nFotos \ufffd\nmedia?[0m\n".encode())
        self.assertEqual(run_cli(lab, "domain", "10.77.1.20")[1], "LAB\ufffdGROUP?\n".encode())

        # A device that does not answer gives no document, only the failure.
        status, out, err = run_cli(lab, "volumes", "10.77.1.99", "--json")
        self.assertEqual((status, out), (3, b""), err)

    def test_a_device_command_acts_once_its_device_has_answered(self):
        lab = self.lab()
        named = lab.add_device("NAS-A", 1, 20, "--volumes", "public")
        other = lab.add_device("NAS-B", 1, 21, "--delay-ms", "600")
        status, out, err = run_cli(lab, "volumes", "10.77.1.20")
        self.assertEqual((status, out), (0, b"public\n"), err)
        # Every device hears what it heard before: the discovery's two
        # requests, then the question (sent to the group); it is asked long
        # before a whole discovery would end (1.04 s of listening).
        asked = named.received_at(sender="10.77.1.1")
        self.assertEqual(len(asked), 3, asked)
        discovery = asked[0][1]
        self.assertEqual([d for _, d in asked[:2]], [discovery, discovery])
        self.assertNotEqual(asked[2][1], discovery)
        self.assertLess(asked[2][0] - asked[0][0], 900)

        # The other device logs the question once its own delayed answer is out.
        def heard():
            return [d for _, d in other.received_at(sender="10.77.1.1")]

        self.assertTrue(lablib.wait_for(lambda: len(heard()) >= 3, timeout=10), heard())
        self.assertEqual(heard(), [d for _, d in asked])

    def test_devices_answering_at_one_address_are_warned_of_and_one_heard_twice_is_not(self):
        # Two host addresses on the subnet: every device is heard through both.
        lab = lablib.Lab(BUILD_DIR, subnets=1, host_subnets=[1, 1])
        lab.__enter__()
        self.addCleanup(lab.close)
        listed, other = "02:4c:55:00:0a:01", "02:4c:55:00:0b:02"
        lab.add_device("NAS-FIRST", 1, 20, "--mac", listed)
        # The same address in a namespace of its own, answering later: the list keeps the first.
        lab.add_device("NAS-SECOND", 1, 20, "--mac", other, "--delay-ms", "150")
        lab.add_device("NAS-ALONE", 1, 30)
        warning = f"lumora-cli: two devices answer at 10.77.1.20: {listed} is listed, {other} is not\n"
        for args in (("discover", "--json"), ("discover",)):
            with self.subTest(args):
                status, out, err = run_cli(lab, *args)
                self.assertEqual((status, err.decode()), (0, warning))
                if "--json" not in args:
                    rows = out.decode().splitlines()[1:]
                    self.assertEqual(sorted(row.split()[1] for row in rows), ["10.77.1.20", "10.77.1.30"], out)
                    continue
                parsed = document(self, out)
                self.assertEqual(
                    sorted((d["ip"], d["name"], d["hwAddress"]) for d in parsed["devices"]),
                    [("10.77.1.20", "NAS-FIRST", listed), ("10.77.1.30", "NAS-ALONE", "02:4c:55:00:01:03")],
                )
                self.assertEqual(parsed["conflicts"], [{"ip": "10.77.1.20", "hwAddresses": [listed, other]}])

    def test_drives_as_json_with_no_letters(self):
        lab = self.lab()
        status, out, err = run_cli(lab, "drives", "--json", env=private_folders(lab, "drives-empty"))
        self.assertEqual(status, 0, err)
        self.assertEqual(document(self, out), {"version": 1, "drives": []})

    def test_usage_errors_reach_no_device(self):
        lab = self.lab()
        device = lab.add_device("NAS-U", 1, 20)
        env = private_folders(lab, "usage")
        cases = [
            (["login", "10.77.1.20", "u" * 17], b"a user name has at most 16 bytes"),
            (["login", "10.77.1.20", "admin", "extra"], b"wrong number of arguments for login"),
            (["volumes", "10.77.1.20", "--table"], b"volumes has no option --table"),
            (["set-ip", "10.77.1.20", "10.77.1.40", "255.255.255.256"], b"not a dotted IPv4 address"),
            (["drives", "connect", "Z", "nas-u/public"], b"must have the form \\\\host\\share"),
            (
                ["drives", "connect", "Z", "\\\\10.77.1.20\\public", "--user", "u" * 256],
                b"a share's user name has at most 255 bytes",
            ),
            (["drives", "restore", "now"], b"drives restore takes no arguments"),
            (["dhcp\x1b]0;title\x07", "10.77.1.20"], b"unknown command: dhcp?]0;title?"),
        ]
        for args, reason in cases:
            status, out, err = run_cli(lab, *args, input=b"s3cret\n", env=env)
            self.assertEqual((status, out), (2, b""), args)
            self.assertIn(reason, err, args)
            self.assertNotIn(b"\x1b", err)
        self.assertEqual(device.received(), [])

        # At the bound the command goes on: a discovery, then the login itself.
        status, _, err = run_cli(lab, "login", "10.77.1.20", "u" * 16, input=b"s3cret\n")
        self.assertEqual((status, err), (4, b"Wrong administrator password input!\n"))
        logins = [d for d in device.received() if d[:1] == b"\x03" and d[21] == 4]
        self.assertEqual([d[28:] for d in logins], [b"u" * 16 + b"\x55\xaas3cret"])

    def test_login_takes_the_default_user_from_the_settings_and_asks_the_keyring_nothing(self):
        lab = self.lab()
        secret = lab.workdir / "secret"
        secret.write_text("s3cret\n")
        device = lab.add_device("NAS-K", 1, 20, "--admin-user", "root", "--admin-password-file", str(secret))
        env = private_folders(lab, "keyring")
        settings = Path(env["XDG_CONFIG_HOME"]) / "varnel-lumora" / "settings.ini"
        settings.parent.mkdir(parents=True)
        settings.write_text("[Defaults]\nadmin-user=root\n")
        # A session bus that only counts who comes: the keyring would be asked through it.
        bus = BusCounter(lab.workdir / "bus")
        self.addCleanup(bus.close)
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus.path}"
        status, out, err = run_cli(lab, "login", "10.77.1.20", input=b"s3cret\n", env=env)
        self.assertEqual((status, out), (0, b"Login accepted.\n"), err)
        logins = [d for d in device.received() if d[:1] == b"\x03" and d[21] == 4]
        self.assertEqual([d[28:] for d in logins], [b"root\x55\xaas3cret"])
        self.assertEqual(bus.visits(), 0, "the keyring was asked for a password login does not use")

    def test_administrator_texts_longer_than_the_device_takes_are_refused_not_cut(self):
        lab = self.lab()
        device = lab.add_device("NAS-L", 1, 20)
        env = private_folders(lab, "long")
        nine_letters = "ä" * 9  # eighteen bytes
        status, _, err = run_cli(lab, "login", "10.77.1.20", "admin", input=b"0123456789abcdefX\n", env=env)
        self.assertEqual((status, err), (1, b"An administrator password has at most 16 bytes; it was not sent.\n"))
        status, _, err = run_cli(lab, "admin-password", "set", input=nine_letters.encode() + b"\n", env=env)
        self.assertEqual((status, err), (1, b"An administrator password has at most 16 bytes.\n"))

        settings = Path(env["XDG_CONFIG_HOME"]) / "varnel-lumora" / "settings.ini"
        settings.parent.mkdir(parents=True)
        settings.write_text(f"[Defaults]\nadmin-user={nine_letters}\n")
        status, _, err = run_cli(lab, "dhcp", "10.77.1.20", input=b"\n", env=env)
        self.assertEqual(status, 1)
        self.assertIn(b"(the setting admin-user) has more than 16 bytes", err)
        self.assertEqual([d for d in device.received() if d[:1] == b"\x03" and d[21] == 4], [], "a login was sent")

    def test_while_it_waits_for_a_password_the_companion_cannot_be_dumped(self):
        # As another user than root: the kernel shows the files in /proc of a
        # process that may not be dumped as root's, whoever runs it.
        home = Path(tempfile.mkdtemp(prefix="lumora-dump-"))
        self.addCleanup(shutil.rmtree, home, True)
        os.chown(home, NOBODY, NOBODY)

        def as_nobody():
            os.setgroups([])
            os.setgid(NOBODY)
            os.setuid(NOBODY)

        process = subprocess.Popen(
            [str(BUILD_DIR / "tools" / "cli" / "lumora-cli"), "admin-password", "set"],
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            env={"HOME": str(home), "PATH": "/usr/bin:/bin"},
            preexec_fn=as_nobody,
        )
        try:
            self.assertTrue(wait_for(lambda: reads_standard_input(process.pid)), "it never read the password")
            self.assertEqual(os.stat(f"/proc/{process.pid}/status").st_uid, 0, "the companion can be dumped")
        finally:
            _, err = process.communicate(timeout=10)
        self.assertIn(b"No password was given.", err)

    def test_share_passwords_longer_than_the_dialog_takes(self):
        missing = samba.missing_session_tools()
        if missing or not samba.available():
            self.skipTest(f"needs Samba and a session bus (missing: {missing})")
        lab = self.lab()
        server = LongPasswordSamba(lab, "NAS-LONGPW", 1, 30).start()
        self.addCleanup(server.stop)
        # By address: Samba's client keeps the names it resolved in a cache
        # of the whole machine, where this server must leave no trace.
        share = "\\\\10.77.1.30\\private"
        password = LongPasswordSamba.PASSWORD.encode()

        def connect(letter, typed):
            env = private_folders(lab, f"session-{letter}")
            start = time.monotonic()
            status, out, err = run_cli(
                lab,
                "drives",
                "connect",
                letter,
                share,
                "--user",
                "alice",
                "--session",
                input=typed + b"\n",
                env=env,
                session_bus=True,
            )
            return status, out, err.decode(errors="replace"), time.monotonic() - start

        status, out, err, _ = connect("Y", password)
        self.assertEqual(status, 0, err)
        # Samba's client library may write a line of its own to standard output first.
        self.assertTrue(out.endswith(b"Successfully mapped drive.\n"), out)

        # Cut to the dialog's sixteen characters, the password is wrong.
        status, _, err, _ = connect("X", password[:16])
        self.assertEqual(status, 1)
        self.assertIn("user name or password is incorrect", err)

        # Past the bound: refused at once, with the reason, not cut and tried.
        status, out, err, seconds = connect("W", b"p" * 256)
        self.assertEqual((status, out), (1, b""))
        self.assertIn("a share's password has at most 255 bytes", err)
        self.assertLess(seconds, FAST_SECONDS)


class BusCounter:
    """A socket at `path` that counts the connections made to it and closes each at once."""

    def __init__(self, path):
        self.path = path
        self._count = 0
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(str(path))
        self._listener.listen(8)
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return
            self._count += 1
            connection.close()

    def visits(self):
        return self._count

    def close(self):
        self._listener.shutdown(socket.SHUT_RDWR)
        self._listener.close()
        self._thread.join(timeout=5)


class LongPasswordSamba(samba.SambaServer):
    PASSWORD = "A-share-password-of-forty-characters-now"


def main():
    return lablib.run_lab_module(__name__, BUILD_DIR)


if __name__ == "__main__":
    sys.exit(main())
