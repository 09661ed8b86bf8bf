"""lumora-cli.exe under wine in the lab: its discovery table against the
Linux companion's, over the same simulated devices and the same host
interfaces (two of them on one subnet). The wine session (the wineserver,
which makes every socket, and a prefix of its own) starts inside the lab's
program namespace and is used nowhere else; the test checks that every
process of it is there."""

import json
import os
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import wine_session  # noqa: E402

TOP = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build")).resolve()
WINDOWS_BUILD_DIR = Path(os.environ.get("LUMORA_WINDOWS_BUILD_DIR", TOP / "build-windows")).resolve()
PROGRAM = WINDOWS_BUILD_DIR / "tools" / "cli" / "lumora-cli.exe"
TOOLS = ("wine", "wineserver")

# The host's addresses: two on subnet 1, one on subnet 2.
HOST_SUBNETS = [1, 1, 2]
HOST_ADDRESSES = ["10.77.1.1", "10.77.1.2", "10.77.2.1"]


def endpoints_beside(address):
    """The host's addresses on the same /24 as `address`: the endpoints a
    device there answers through. Which of them a row names depends on the
    order the endpoints are listed and polled in, which differs under wine."""
    subnet = address.rsplit(".", 1)[0]
    return frozenset(a for a in HOST_ADDRESSES if a.rsplit(".", 1)[0] == subnet)


def table(test, status, out, err):
    """The discovery rows by device ip, each with its endpoint as the set of
    the host's addresses on its subnet."""
    test.assertEqual(status, 0, err)
    rows = json.loads(out.replace("\r\n", "\n"))["devices"]
    found = {}
    for row in rows:
        test.assertNotIn(row["ip"], found, f"a device listed twice: {rows}")
        test.assertIn(row["localAddress"], HOST_ADDRESSES, rows)
        found[row["ip"]] = (
            row["name"],
            row["netmask"],
            row["gateway"],
            row["dhcp"],
            row["hwAddress"],
            endpoints_beside(row["localAddress"]),
        )
    return found


class Win32CliLabTest(unittest.TestCase):
    maxDiff = None

    def test_discover_json_under_wine_gives_the_linux_companions_table(self):
        with lablib.Lab(BUILD_DIR, subnets=2, host_subnets=HOST_SUBNETS) as lab:
            lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8")
            lab.add_device("NAS-SPARE", 1, 21, "--kind", "2")
            lab.add_device("NAS-LAB", 2, 30, "--kind", "2")
            status, out, err, _ = lab.cli("discover", "--json")
            expected = table(self, status, out, err)
            self.assertEqual(
                {ip: row[0] for ip, row in expected.items()},
                {"10.77.1.20": "NAS-OFFICE", "10.77.1.21": "NAS-SPARE", "10.77.2.30": "NAS-LAB"},
            )
            self.assertEqual(expected["10.77.1.20"][5], {"10.77.1.1", "10.77.1.2"})

            base_env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            with wine_session.wine_session(lab, base_env) as session:
                result = subprocess.run(
                    session.command(PROGRAM, "discover", "--json"),
                    env=session.env,
                    stdin=subprocess.DEVNULL,
                    capture_output=True,
                    text=True,
                    timeout=120,
                )
                outside = wine_session.outside_the_lab(lab, session.prefix)
                self.assertIsNotNone(outside, "the wine session has ended already")
                self.assertEqual(outside, [], "wine processes outside the lab")
                self.assertEqual(table(self, result.returncode, result.stdout, result.stderr), expected)


def main():
    return wine_session.run_lab_module(
        __name__,
        "win32 companion lab test",
        BUILD_DIR,
        PROGRAM,
        TOOLS,
        built=("tools/devsim/lumora-devsim", "tools/cli/lumora-cli"),
    )


if __name__ == "__main__":
    sys.exit(main())
