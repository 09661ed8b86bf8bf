"""A virtual LAN made of network namespaces, for tests that need real sockets.

One namespace holds the switch (a bridge per subnet), one the program's host
(an interface on one or two subnets), and one each simulated device. Nothing is
created in the machine's own namespace, so no datagram of a lab ever leaves on
a real interface. Every lab has a name of its own and removes all it made, also
when a test fails; labs left behind by a run that was killed are swept away by
the next one.
"""

import os
import re
import shutil
import subprocess
import sys
import time
import uuid
from pathlib import Path

NETNS_DIR = Path("/run/netns")
NETNS_ETC = Path("/etc/netns")
LAB_PATTERN = re.compile(r"^lumlab(\d+)p(\d+)x[0-9a-f]+-")
COMMAND_TIMEOUT = 20
# How long the folder of an ended lab run is kept in build/lab-runs/.
KEEP_RUN_SECONDS = 24 * 3600


def run(*args, check=True, timeout=COMMAND_TIMEOUT, **kwargs):
    return subprocess.run(list(args), check=check, timeout=timeout, capture_output=True, text=True, **kwargs)


def wait_for(condition, timeout=15, step=0.1):
    """True as soon as `condition()` holds, False after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


def wait_listening(namespace, port, process, timeout, protocol="tcp"):
    """Whether `process`, started in `namespace`, comes to listen on `port`:
    True once something listens there, False when the process ends first,
    None when neither happens within `timeout` seconds."""
    option = "-Hltn" if protocol == "tcp" else "-Hlun"
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        listing = run("ip", "netns", "exec", namespace, "ss", option, "sport", f"= :{port}", check=False).stdout
        if listing.strip():
            return True
        time.sleep(0.02)
    return None


def is_root():
    return os.geteuid() == 0


def have_netns_tools():
    return shutil.which("ip") is not None


def _alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def stop_process(process, timeout=5):
    """Ends a process this run started: politely, then for certain."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=timeout)


def run_tests(module_name):
    """Runs a module's unittest cases; prints the closing count line. Returns the exit status."""
    import unittest

    result = unittest.main(module=module_name, exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print(f"{result.testsRun - failed} passed, {failed} failed")
    return 0 if result.wasSuccessful() else 1


def pid_namespace_id():
    """The inode of this process's pid namespace: a lab's owner pid means
    something only inside the pid namespace it was read in."""
    return os.stat("/proc/self/ns/pid").st_ino


def run_lab_module(module_name, build_dir, tools=("tools/cli/lumora-cli", "tools/devsim/lumora-devsim")):
    """The main of a lab test module: skipped without root and iproute2,
    failed when a tool it runs is not built, else its tests. The exit status."""
    if not is_root() or not have_netns_tools():
        print("lab tests skipped: they need root and iproute2 to build network namespaces")
        return 77
    for tool in tools:
        if not (Path(build_dir) / tool).exists():
            print(f"lab tests: {Path(build_dir) / tool} is not built", file=sys.stderr)
            return 1
    return run_tests(module_name)


def sweep_dead_labs():
    """Removes the namespaces and hosts files of lab runs whose process is gone.
    Only labs made in this pid namespace are looked at: another one's pids
    cannot be seen from here, and its labs may well be in use."""
    names = set()
    for folder in (NETNS_DIR, NETNS_ETC):
        if folder.is_dir():
            names.update(p.name for p in folder.iterdir())
    own_namespace = pid_namespace_id()
    for name in sorted(names):
        match = LAB_PATTERN.match(name)
        if not match or int(match.group(2)) != own_namespace or _alive(int(match.group(1))):
            continue
        run("ip", "netns", "delete", name, check=False)
        shutil.rmtree(NETNS_ETC / name, ignore_errors=True)


def remove_run_folder(folder):
    """Removes a lab run's folder (its logs, homes, shares). Nothing is
    mounted there from this mount namespace: the sessions' FUSE mounts live
    in the namespaces `ip netns exec` made, which have ended with them."""
    shutil.rmtree(folder, ignore_errors=True)


def prune_ended_runs(runs, keep_seconds=KEEP_RUN_SECONDS):
    """Removes the folders of labs that have ended and were last written
    over `keep_seconds` ago: a failed test's logs stay for a while to be
    read, and build/lab-runs/ does not grow without end."""
    if not runs.is_dir():
        return
    now = time.time()
    for folder in runs.iterdir():
        if not LAB_PATTERN.match(folder.name + "-") or (NETNS_DIR / f"{folder.name}-sw").exists():
            continue
        try:
            age = now - folder.stat().st_mtime
        except OSError:
            continue
        if age > keep_seconds:
            remove_run_folder(folder)


class Device:
    def __init__(self, namespace, name, address, log_path, process):
        self.namespace = namespace
        self.name = name
        self.address = address
        self.log_path = log_path
        self.process = process

    def received(self):
        """The datagrams the simulator logged, as bytes, in order."""
        return [datagram for _, datagram in self.received_at()]

    def received_at(self, sender=None):
        """(milliseconds since the simulator started, datagram) for each datagram logged, in order; with
        `sender`, only those from that address (the other devices' group replies are heard too)."""
        return [(int(self._field(line, "t")), datagram) for line, datagram in self._logged(sender)]

    def received_monotonic(self, sender=None):
        """(seconds on the system's monotonic clock, as time.monotonic() reads it, datagram) for each
        datagram logged, in order; with `sender`, only those from that address."""
        return [(int(self._field(line, "at_us")) / 1e6, datagram) for line, datagram in self._logged(sender)]

    def _logged(self, sender):
        if not self.log_path.exists():
            return []
        return [
            (line, bytes.fromhex(line.rsplit("hex=", 1)[-1]))
            for line in self.log_path.read_text().splitlines()
            if sender is None or f" from={sender}:" in line
        ]

    @staticmethod
    def _field(line, name):
        return line.split(f" {name}=", 1)[1].split(" ", 1)[0]

    def stop(self):
        stop_process(self.process)


class Lab:
    """with Lab(build_dir, subnets=2) as lab: lab.add_device(...); lab.cli("discover")"""

    def __init__(self, build_dir, subnets=1, host_subnets=None, workdir=None, one_segment=False):
        """one_segment: every subnet on one bridge, and the host's addresses
        all on one interface (an alias, or two subnets on one switch port)."""
        self.build_dir = Path(build_dir).resolve()
        self.subnets = subnets
        self.host_subnets = host_subnets if host_subnets is not None else list(range(1, subnets + 1))
        self.one_segment = one_segment
        self.prefix = f"lumlab{os.getpid()}p{pid_namespace_id()}x{uuid.uuid4().hex[:6]}"
        self.switch = f"{self.prefix}-sw"
        self.host = f"{self.prefix}-host"
        self.namespaces = []
        self.devices = []
        self.hosts_entries = []
        self._hosts_count = 0
        self.workdir = Path(workdir or self.build_dir / "lab-runs" / self.prefix)
        self.cli_path = self.build_dir / "tools" / "cli" / "lumora-cli"
        self.devsim_path = self.build_dir / "tools" / "devsim" / "lumora-devsim"

    # --- building -----------------------------------------------------------

    def __enter__(self):
        sweep_dead_labs()
        prune_ended_runs(self.build_dir / "lab-runs")
        try:
            self.workdir.mkdir(parents=True, exist_ok=True)
            self._add_namespace(self.switch)
            for subnet in range(1, 2 if self.one_segment else self.subnets + 1):
                self._ns(self.switch, "ip", "link", "add", f"br{subnet}", "type", "bridge", "mcast_snooping", "0")
                self._ns(self.switch, "ip", "link", "set", f"br{subnet}", "up")
            self._add_namespace(self.host)
            for index, subnet in enumerate(self.host_subnets):
                # A second interface on the same subnet takes the next address.
                last = 1 + self.host_subnets[:index].count(subnet)
                address = f"10.77.{subnet}.{last}"
                if self.one_segment and index > 0:
                    self._ns(self.host, "ip", "addr", "add", f"{address}/24", "dev", "eth0")
                else:
                    self._plug(self.host, f"eth{index}", f"h{index}", subnet, address)
            self._write_hosts()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _ns(self, namespace, *args, check=True):
        return run("ip", "netns", "exec", namespace, *args, check=check)

    def _add_namespace(self, name):
        run("ip", "netns", "add", name)
        self.namespaces.append(name)
        self._ns(name, "ip", "link", "set", "lo", "up")
        self._ns(name, "sysctl", "-qw", "net.ipv6.conf.all.disable_ipv6=1", check=False)
        self._ns(name, "sysctl", "-qw", "net.ipv6.conf.default.disable_ipv6=1", check=False)

    def _plug(self, namespace, inner, outer, subnet, address):
        """Connects `namespace` to the bridge of `subnet` with `address`/24."""
        self._ns(self.switch, "ip", "link", "add", outer, "type", "veth", "peer", "name", inner, "netns", namespace)
        bridge = "br1" if self.one_segment else f"br{subnet}"
        self._ns(self.switch, "ip", "link", "set", outer, "master", bridge, "up")
        self._ns(namespace, "ip", "addr", "add", f"{address}/24", "dev", inner)
        self._ns(namespace, "ip", "link", "set", inner, "up")

    def _write_hosts(self):
        folder = NETNS_ETC / self.host
        folder.mkdir(parents=True, exist_ok=True)
        lines = ["127.0.0.1 localhost"] + [f"{address} {name}" for name, address in self.hosts_entries]
        (folder / "hosts").write_text("\n".join(lines) + "\n")

    def add_namespace_on(self, subnet, last_octet, name):
        """A namespace of its own at 10.77.<subnet>.<last_octet>, known to the host as `name`."""
        self._hosts_count += 1
        number = self._hosts_count
        namespace = f"{self.prefix}-d{number}"
        address = f"10.77.{subnet}.{last_octet}"
        self._add_namespace(namespace)
        self._plug(namespace, "eth0", f"d{number}", subnet, address)
        self.hosts_entries.append((name, address))
        self._write_hosts()
        return namespace

    def add_device(self, name, subnet, last_octet, *sim_args, namespace=None):
        """Starts a simulated device at 10.77.<subnet>.<last_octet> on that subnet,
        in a namespace of its own, or in `namespace` made for that address
        (a Samba server's, so that the device serves its own volumes)."""
        if namespace is None:
            namespace = self.add_namespace_on(subnet, last_octet, name)
        else:
            self._hosts_count += 1
        number = self._hosts_count
        address = f"10.77.{subnet}.{last_octet}"
        log_path = self.workdir / f"device{number}.log"
        args = [
            "ip",
            "netns",
            "exec",
            namespace,
            str(self.devsim_path),
            "--name",
            name,
            "--ip",
            address,
            "--mac",
            f"02:4c:55:00:{subnet:02x}:{number:02x}",
            "--gateway",
            f"10.77.{subnet}.1",
            "--interface",
            address,
            "--log",
            str(log_path),
            *sim_args,
        ]
        stderr = open(self.workdir / f"device{number}.stderr", "w")
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=stderr, stderr=stderr)
        stderr.close()
        device = Device(namespace, name, address, log_path, process)
        self.devices.append(device)
        self._wait_until_listening(device)
        return device

    def _wait_until_listening(self, device, timeout=5.0):
        listening = wait_listening(device.namespace, 13579, device.process, timeout, protocol="udp")
        if listening is False:
            raise RuntimeError(
                f"simulator {device.name} ended: " + (self.workdir / f"device{len(self.devices)}.stderr").read_text()
            )
        if listening is None:
            raise RuntimeError(f"simulator {device.name} did not start listening")

    # --- using --------------------------------------------------------------

    def cli(self, *args, input=None, timeout=60):
        """Runs lumora-cli in the host namespace; returns (status, stdout, stderr, seconds)."""
        start = time.monotonic()
        result = subprocess.run(
            ["ip", "netns", "exec", self.host, str(self.cli_path), *args],
            input=input if input is not None else "",
            capture_output=True,
            text=True,
            timeout=timeout,
        )
        return result.returncode, result.stdout, result.stderr, time.monotonic() - start

    def host_exec(self, *args):
        return ["ip", "netns", "exec", self.host, *args]

    # --- removing -----------------------------------------------------------

    def close(self):
        for device in self.devices:
            device.stop()
        for name in reversed(self.namespaces):
            run("ip", "netns", "delete", name, check=False)
            shutil.rmtree(NETNS_ETC / name, ignore_errors=True)
        self.namespaces.clear()
