"""The device protocol end to end: lumora-cli against simulated devices over
real sockets and real multicast, inside a lab of network namespaces."""

import json
import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))

# A discovery's sends take 100 ms and its collection ends by its deadline,
# 1234 ms later, whatever the number of endpoints. The bounds leave half a
# second for starting the companion on a loaded machine; one after another,
# two endpoints take over two seconds, more than any of them.
SLACK_SECONDS = 0.5
AT_ONCE_SECONDS = 0.1 + 1.234 + SLACK_SECONDS
IN_TURN_TWO_SECONDS = 2 * (0.1 + 1.234) + SLACK_SECONDS


FLOOD = """
import os, socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(sys.argv[1]))
reply = bytes([2]) + os.urandom(10) + bytes(49) + b"FLOOD"  # another program's client id
end = time.monotonic() + float(sys.argv[2])
s.sendto(reply, ("224.0.0.1", 13579))
print("flooding", flush=True)
while time.monotonic() < end:
    s.sendto(reply, ("224.0.0.1", 13579))
    time.sleep(0.001)
"""


def discover(lab):
    status, out, err, seconds = lab.cli("discover", "--json")
    if status != 0:
        raise AssertionError(f"discover failed ({status}): {err}")
    return {d["ip"]: d for d in json.loads(out)["devices"]}, seconds


class ProtocolLabTest(unittest.TestCase):
    def lab(self, **kwargs):
        lab = lablib.Lab(BUILD_DIR, **kwargs)
        lab.__enter__()
        self.addCleanup(lab.close)
        return lab

    def test_devices_on_two_subnets_answer_through_their_own_interface(self):
        lab = self.lab(subnets=2)
        # Unicast replies to the first endpoint's address are the ones a socket
        # bound last would take from it.
        lab.add_device("NAS-UNICAST", 1, 20, "--reply-to", "unicast")
        lab.add_device("NAS-GROUP", 2, 30)
        lab.add_device("NAS-TWICE", 2, 31, "--copies", "2")
        devices, _ = discover(lab)
        self.assertEqual(sorted(devices), ["10.77.1.20", "10.77.2.30", "10.77.2.31"])
        self.assertEqual(devices["10.77.1.20"]["localAddress"], "10.77.1.1")
        self.assertEqual(devices["10.77.2.30"]["localAddress"], "10.77.2.1")
        self.assertEqual(devices["10.77.2.31"]["localAddress"], "10.77.2.1")
        self.assertEqual(devices["10.77.1.20"]["name"], "NAS-UNICAST")
        self.assertEqual(devices["10.77.1.20"]["netmask"], "255.255.255.0")
        self.assertEqual(devices["10.77.1.20"]["gateway"], "10.77.1.1")

        # Each device heard the 11-byte request twice, from its own subnet only.
        for device in lab.devices:
            requests = [d for d in device.received() if d[:1] == b"\x01"]
            self.assertEqual([len(d) for d in requests], [11, 11], device.name)
            self.assertEqual(requests[0], requests[1])

    def test_two_addresses_on_one_interface_each_take_their_own_unicast_replies(self):
        lab = self.lab(subnets=2, one_segment=True)
        lab.add_device("NAS-FIRST", 1, 20, "--reply-to", "unicast")
        lab.add_device("NAS-SECOND", 2, 20, "--reply-to", "unicast")
        lab.add_device("NAS-GROUP", 2, 21)
        devices, _ = discover(lab)
        self.assertEqual(sorted(devices), ["10.77.1.20", "10.77.2.20", "10.77.2.21"])
        self.assertEqual(devices["10.77.1.20"]["localAddress"], "10.77.1.1")
        self.assertEqual(devices["10.77.2.20"]["localAddress"], "10.77.2.1")
        # Group datagrams reach every address of the interface: the first
        # endpoint's collection meets this one first.
        self.assertEqual(devices["10.77.2.21"]["endpointIndex"], 0)

    def test_sixty_four_devices_on_one_subnet_are_all_listed_every_time(self):
        lab = self.lab()
        lab.add_device("NAS-MANY", 1, 100, "--count", "64")
        expected = [f"10.77.1.{100 + i}" for i in range(64)]
        for _ in range(2):
            devices, seconds = discover(lab)
            self.assertEqual(sorted(devices, key=lambda ip: int(ip.rsplit(".", 1)[1])), expected)
            # Within one endpoint's deadline.
            self.assertLess(seconds, AT_ONCE_SECONDS)

    def test_an_endpoint_that_cannot_listen_is_said_and_discover_fails_when_none_can(self):
        lab = self.lab()
        lab.add_device("NAS-UNHEARD", 1, 20)
        # Another program holds the port without sharing it.
        holder = subprocess.Popen(
            lab.host_exec(
                sys.executable,
                "-c",
                (
                    "import socket, sys, time\n"
                    "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                    "s.bind(('0.0.0.0', 13579))\n"
                    "print('bound', flush=True)\n"
                    "time.sleep(60)\n"
                ),
            ),
            stdout=subprocess.PIPE,
            text=True,
        )
        self.addCleanup(holder.stdout.close)
        self.addCleanup(lablib.stop_process, holder)
        self.assertEqual(holder.stdout.readline().strip(), "bound")
        status, out, err, _ = lab.cli("discover")
        self.assertEqual(status, 1, out)
        self.assertEqual(
            err, "lumora-cli: cannot listen on 10.77.1.1: bind 10.77.1.1:13579: " "Address already in use\n"
        )
        status, _, err, _ = lab.cli("--trace", "discover")
        self.assertIn("endpoint 10.77.1.1: bind 10.77.1.1:13579: Address already in use", err)

    def test_a_computer_with_no_usable_address_says_so(self):
        lab = self.lab(host_subnets=[])
        status, _, err, _ = lab.cli("discover", "--json")
        self.assertEqual(status, 1)
        self.assertIn("lumora-cli: no local IPv4 address to search through", err)

    def test_every_endpoint_at_once_lists_what_one_after_another_lists(self):
        """The same device table, order and endpoints, for 1, 2 and 8 endpoints."""
        # Each device answers after its delay, which sets its place in its
        # endpoint's arrival order. The delays lie far apart, beyond what a
        # loaded machine's scheduling shifts, and end well within the
        # collection's 32 polls; they run against the addresses' order, and
        # later endpoints' devices answer first.
        cases = [
            (
                "one endpoint",
                dict(),
                [(1, 20, 400), (1, 21, 0), (1, 22, 200)],
                ["10.77.1.21", "10.77.1.22", "10.77.1.20"],
                None,
            ),
            (
                "two",
                dict(subnets=2),
                [(1, 20, 400), (2, 30, 200), (2, 31, 0)],
                ["10.77.1.20", "10.77.2.31", "10.77.2.30"],
                None,
            ),
            # Two interfaces on the first subnet see its devices twice; a
            # flood of another program's replies runs on the third.
            (
                "eight",
                dict(subnets=7, host_subnets=[1, 1, 2, 3, 4, 5, 6, 7]),
                [(1, 20, 400), (2, 30, 200), (4, 40, 200), (4, 41, 0), (7, 70, 0)],
                ["10.77.1.20", "10.77.2.30", "10.77.4.41", "10.77.4.40", "10.77.7.70"],
                3,
            ),
        ]
        for title, shape, devices, order, flood_subnet in cases:
            with self.subTest(title):
                lab = self.lab(**shape)
                for subnet, last, delay in devices:
                    lab.add_device(f"NAS-{subnet}-{last}", subnet, last, "--delay-ms", str(delay))
                if flood_subnet is not None:
                    self.start_flood(lab, flood_subnet)
                tables = {}
                for mode in ("--in-turn", None):
                    args = ["discover", "--json"] + ([mode] if mode else [])
                    status, out, err, seconds = lab.cli(*args)
                    self.assertEqual(status, 0, err)
                    tables[mode] = [
                        (d["ip"], d["name"], d["endpointIndex"], d["localAddress"]) for d in json.loads(out)["devices"]
                    ]
                    if mode is None:
                        # One listening window for all endpoints.
                        self.assertLess(seconds, AT_ONCE_SECONDS, title)
                self.assertEqual([row[0] for row in tables["--in-turn"]], order)
                self.assertEqual(tables[None], tables["--in-turn"])

    def start_flood(self, lab, subnet):
        """Another program's discovery replies on `subnet`, from the first
        one on until the test ends."""
        namespace = lab.add_namespace_on(subnet, 99, "FLOODER")
        flooder = subprocess.Popen(
            ["ip", "netns", "exec", namespace, sys.executable, "-c", FLOOD, f"10.77.{subnet}.99", "120"],
            stdout=subprocess.PIPE,
            text=True,
        )
        self.addCleanup(flooder.stdout.close)
        self.addCleanup(lablib.stop_process, flooder)
        self.assertEqual(flooder.stdout.readline(), "flooding\n")

    def test_reply_kinds_and_the_class_filter(self):
        lab = self.lab()
        lab.add_device("KIND-2", 1, 20, "--kind", "2")
        lab.add_device("KIND-7", 1, 21, "--kind", "7")
        lab.add_device("KIND-8", 1, 22, "--kind", "8", "--model", "LX-9")
        lab.add_device("OTHER-CLASS", 1, 23, "--kind", "7", "--class", "2")
        lab.add_device("OTHER-SUBCLASS", 1, 24, "--kind", "8", "--subclass", "4")
        lab.add_device("Ünïcode name", 1, 25, "--kind", "8", "--dhcp", "1")
        devices, _ = discover(lab)
        self.assertEqual(
            {ip: d["name"] for ip, d in devices.items()},
            {"10.77.1.20": "KIND-2", "10.77.1.21": "KIND-7", "10.77.1.22": "KIND-8", "10.77.1.25": "Ünïcode name"},
        )
        self.assertTrue(devices["10.77.1.25"]["dhcp"])
        self.assertFalse(devices["10.77.1.20"]["dhcp"])

    def test_a_device_reachable_from_both_interfaces_is_listed_once(self):
        lab = self.lab(subnets=1, host_subnets=[1, 1])
        lab.add_device("NAS-BOTH", 1, 20)
        devices, _ = discover(lab)
        self.assertEqual(list(devices), ["10.77.1.20"])
        self.assertEqual(devices["10.77.1.20"]["endpointIndex"], 0)
        self.assertEqual(len([d for d in lab.devices[0].received() if d[:1] == b"\x01"]), 4)

    def test_questions_and_the_login(self):
        lab = self.lab()
        password_file = lab.workdir / "password"
        password_file.write_text("s3cret\n")
        lab.add_device(
            "NAS-Q",
            1,
            20,
            "--volumes",
            "public:Fotos Übersicht::media",
            "--domain",
            "LABGROUP",
            "--ssl",
            "1",
            "--admin-password-file",
            str(password_file),
        )
        status, out, err, _ = lab.cli("volumes", "10.77.1.20")
        self.assertEqual((status, out), (0, "public\nFotos Übersicht\nmedia\n"), err)
        self.assertEqual(lab.cli("domain", "10.77.1.20")[:2], (0, "LABGROUP\n"))
        self.assertEqual(lab.cli("ssl", "10.77.1.20")[:2], (0, "1\n"))

        status, out, err, _ = lab.cli("login", "10.77.1.20", input="s3cret\n")
        self.assertEqual((status, out), (0, "Login accepted.\n"), err)
        status, out, err, _ = lab.cli("login", "10.77.1.20", input="wrong\n")
        self.assertEqual((status, err), (4, "Wrong administrator password input!\n"))
        status, _, err, _ = lab.cli("login", "10.77.1.20", "guest", input="s3cret\n")
        self.assertEqual(status, 4, err)

        login = [d for d in lab.devices[0].received() if d[:1] == b"\x03" and d[21] == 4][0]
        self.assertEqual(login[24:28], (13).to_bytes(4, "little"))
        self.assertEqual(login[28:], b"admin\x55\xaas3cret")

    def test_static_address_then_rediscovery(self):
        lab = self.lab()
        password_file = lab.workdir / "password"
        password_file.write_text("pw\n")
        lab.add_device("NAS-MOVE", 1, 20, "--admin-password-file", str(password_file))
        status, _, err, _ = lab.cli("set-ip", "10.77.1.20", "10.77.1.40", "255.255.0.0", "10.77.1.254", input="nope\n")
        self.assertEqual((status, err), (4, "Wrong administrator password input!\n"))

        status, out, err, _ = lab.cli("set-ip", "10.77.1.20", "10.77.1.40", "255.255.0.0", "10.77.1.254", input="pw\n")
        self.assertEqual(status, 0, err)
        self.assertIn("10.77.1.40", out)
        devices, _ = discover(lab)
        self.assertEqual(list(devices), ["10.77.1.40"])
        self.assertEqual(devices["10.77.1.40"]["netmask"], "255.255.0.0")
        self.assertEqual(devices["10.77.1.40"]["gateway"], "10.77.1.254")

    def test_set_ip_checks_the_addresses_as_apply_does_before_anything_is_sent(self):
        lab = self.lab()
        device = lab.add_device("NAS-CHECKED", 1, 20)
        cases = [
            (("10.77.1.20", "127.0.0.1", "255.255.255.0"), "IP address input error. Please try again.\n"),
            (("10.77.1.20", "10.77.1.40", "255.0.255.0"), "Netmask address input invalid. Please try again.\n"),
            (
                ("10.77.1.20", "10.77.1.40", "255.255.255.0", "10.77.2.1"),
                "You enter incorrect TCP/IP configuration. Please try again.\n",
            ),
            (("10.77.1.20", "10.77.1.255", "255.255.255.0"), "Invalid IP address in 4th digit. It should be 1-254.\n"),
        ]
        for args, message in cases:
            self.assertEqual(lab.cli("set-ip", *args)[::2], (1, message), args)
        self.assertEqual(device.received(), [], "nothing reached the device")

    def test_the_default_administrator_password_is_kept_in_the_keyring(self):
        if not shutil.which("gnome-keyring-daemon") or not shutil.which("dbus-run-session"):
            self.skipTest("needs gnome-keyring and dbus-run-session")
        lab = self.lab()
        password_file = lab.workdir / "password"
        password_file.write_text("kept\n")
        lab.add_device("NAS-KEY", 1, 20, "--admin-password-file", str(password_file), "--dhcp-address", "10.77.1.99")
        session = lab.workdir / "session"
        for folder in ("home", "data", "config", "runtime"):
            (session / folder).mkdir(parents=True, mode=0o700)
        cli = str(lab.cli_path)
        # Inside a bus session of its own, with its own unlocked keyring; the
        # address change then needs no password on standard input.
        script = f"""
set -e
printf unlock | gnome-keyring-daemon --unlock --components=secrets >/dev/null
printf kept | {cli} admin-password set
{cli} set-ip 10.77.1.20 10.77.1.40 255.255.255.0 </dev/null
{cli} admin-password forget
{cli} admin-password forget
if {cli} dhcp 10.77.1.40 </dev/null; then exit 9; fi
"""
        env = dict(
            HOME=str(session / "home"),
            XDG_DATA_HOME=str(session / "data"),
            XDG_CONFIG_HOME=str(session / "config"),
            XDG_RUNTIME_DIR=str(session / "runtime"),
        )
        result = bus_session.run(lab, "sh", "-c", script, env=env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("The default administrator password is kept in the keyring.", result.stdout)
        self.assertIn("The device now has the address 10.77.1.40.", result.stdout)
        self.assertIn("The default administrator password is forgotten", result.stdout)
        self.assertIn("No default administrator password was kept", result.stdout)
        self.assertIn("Wrong administrator password input!", result.stderr)
        self.assertNotIn(
            "kept",
            (session / "config").joinpath("varnel-lumora", "settings.ini").read_text()
            if (session / "config" / "varnel-lumora" / "settings.ini").exists()
            else "",
        )

        # No keyring that can keep it: said, and nothing kept anywhere else.
        result = bus_session.run(lab, cli, "admin-password", "set", env=env, input="other", timeout=60)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("The default administrator password cannot be kept", result.stderr)

    def test_dhcp(self):
        lab = self.lab()
        lab.add_device("NAS-DHCP", 1, 20, "--dhcp-address", "10.77.1.99")
        status, out, err, _ = lab.cli("dhcp", "10.77.1.20")
        self.assertEqual(status, 0, err)
        self.assertEqual(out, "DHCP client enabled.\nThe device now has the address 10.77.1.99.\n")
        devices, _ = discover(lab)
        self.assertEqual(list(devices), ["10.77.1.99"])
        self.assertTrue(devices["10.77.1.99"]["dhcp"])

    def test_failures_are_reported_with_the_programs_own_texts(self):
        lab = self.lab()
        lab.add_device("NAS-MUTE", 1, 20, "--ignore", "set,dhcp")
        lab.add_device("NAS-DEAF", 1, 21, "--ignore", "login,volumes")
        # Each cause its own status: an order not taken 1, silence 3, a refusal 4.
        cases = [
            (("dhcp", "10.77.1.20"), 1, "Set to dhcp client fail.\n"),
            (("set-ip", "10.77.1.20", "10.77.1.41", "255.255.255.0"), 1, "Not a valid IP address!\n"),
            (("ssl", "10.77.1.99"), 3, "No device answered at 10.77.1.99.\n"),
            (("volumes", "10.77.1.21"), 3, "The device did not answer.\n"),
            (("login", "10.77.1.21"), 3, "The device did not answer.\n"),
            (("dhcp", "10.77.1.21"), 3, "The device did not answer.\n"),
            (("login", "10.77.1.20"), 4, "Wrong administrator password input!\n"),
        ]
        for args, expected_status, expected_err in cases:
            status, _, err, _ = lab.cli(*args, input="wrong\n")
            self.assertEqual((status, err), (expected_status, expected_err), args)
        status, _, err, _ = lab.cli("ssl", "10.77.001.20")
        self.assertEqual(status, 2, err)

    def test_timings_of_silence(self):
        lab = self.lab(subnets=2)
        _, seconds = discover(lab)
        self.assertEqual(discover(lab)[0], {})
        # Both local addresses at once: two sends, 32 waits and 31 pauses.
        self.assertGreater(seconds, 1.0)
        self.assertLess(seconds, AT_ONCE_SECONDS)
        # One after another, a second each.
        _, _, _, seconds = lab.cli("discover", "--in-turn")
        self.assertGreater(seconds, 2.0)
        self.assertLess(seconds, IN_TURN_TWO_SECONDS)

        lab.add_device("NAS-SILENT", 1, 20, "--ignore", "ssl")
        # The same discovery and an answered question, beside the unanswered one.
        status, _, _, answered = lab.cli("volumes", "10.77.1.20")
        self.assertEqual(status, 0)
        status, _, _, total = lab.cli("ssl", "10.77.1.20")
        self.assertEqual(status, 3)
        question = total - answered
        self.assertGreater(question, 2.0)
        self.assertLess(question, 3.0)

    def test_foreign_traffic_during_a_question(self):
        lab = self.lab()
        lab.add_device("NAS-BUSY", 1, 20, "--foreign-burst", "2000", "--ssl", "1", "--volumes", "a:b")
        status, out, err, total = lab.cli("ssl", "10.77.1.20")
        self.assertEqual((status, out), (0, "1\n"), err)
        self.assertLess(total, 3.0)
        self.assertEqual(lab.cli("volumes", "10.77.1.20")[:2], (0, "a\nb\n"))

    def test_names_resolve_and_the_web_page_answers_inside_the_lab(self):
        lab = self.lab()
        lab.add_device("nas-named", 1, 20, "--http-port", "80")
        result = lablib.run(*lab.host_exec("getent", "hosts", "nas-named"), check=False)
        self.assertIn("10.77.1.20", result.stdout)
        fetch = "import urllib.request; print(urllib.request.urlopen('http://nas-named/', timeout=5).read().decode())"
        result = lablib.run(*lab.host_exec(sys.executable, "-c", fetch), check=False)
        self.assertIn("<h1>nas-named</h1>", result.stdout, result.stderr)


def main():
    return lablib.run_lab_module(__name__, BUILD_DIR)


if __name__ == "__main__":
    sys.exit(main())
