"""A Samba server for the lab: smbd in a device's namespace, on that device's
address alone, with every file of its own under one folder. Started and
stopped by the test, by process id; apt is never let start Samba's services."""

import os
import signal
import shutil
import subprocess
import tempfile
from pathlib import Path

from lab import stop_process, wait_listening

SMBD = "/usr/sbin/smbd"


def available():
    return Path(SMBD).exists() and Path("/usr/bin/smbpasswd").exists()


def missing_session_tools():
    """What a share's test lacks of a login session and the server here."""
    return [
        tool
        for tool in ("dbus-run-session", "smbd")
        if not shutil.which(tool, path=os.environ.get("PATH", os.defpath) + ":/usr/sbin")
    ]


class SambaServer:
    """Shares: public (guest), private (user alice), closed (nobody may read)."""

    USER = "alice"
    PASSWORD = "Wonder-land1"

    def __init__(self, lab, device_name, subnet, last_octet):
        self.lab = lab
        self.name = device_name
        self.address = f"10.77.{subnet}.{last_octet}"
        self.root = lab.workdir / f"samba-{device_name}"
        # Samba keeps Unix sockets under its lock, state and ncalrpc folders,
        # and a socket's path has at most 107 bytes: a deep build folder would
        # be too long. Those folders live under a short one of their own.
        self.runtime = Path(tempfile.mkdtemp(prefix="lsmb", dir="/tmp"))
        self.namespace = lab.add_namespace_on(subnet, last_octet, device_name)
        self.process = None

    def _conf(self):
        r = self.root
        shares = {
            "public": "guest ok = yes\n  read only = no\n  force user = root",
            "private": "valid users = root\n  read only = no\n  force user = root",
            "closed": "valid users = nobody-at-all\n  guest ok = no",
        }
        text = f"""[global]
  workgroup = LABGROUP
  netbios name = {self.name}
  server role = standalone server
  disable netbios = yes
  multicast dns register = no
  interfaces = {self.address}
  bind interfaces only = yes
  smb ports = 445
  private dir = {r}/private
  lock directory = {self.runtime}/lock
  state directory = {self.runtime}/state
  cache directory = {self.runtime}/cache
  pid directory = {self.runtime}/pid
  ncalrpc dir = {self.runtime}/ncalrpc
  binddns dir = {r}/bind-dns
  log file = {r}/log.%m
  log level = 1 auth_audit:3
  passdb backend = tdbsam:{r}/private/passdb.tdb
  username map = {r}/users.map
  map to guest = Bad User
  guest account = nobody
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  server min protocol = SMB2
"""
        for share, options in shares.items():
            (r / "shares" / share).mkdir(parents=True, exist_ok=True)
            text += f"\n[{share}]\n  path = {r}/shares/{share}\n  {options}\n"
        return text

    def start(self):
        for sub in ("private", "bind-dns", "shares"):
            (self.root / sub).mkdir(parents=True, exist_ok=True)
        for sub in ("lock", "state", "cache", "pid", "ncalrpc"):
            (self.runtime / sub).mkdir(parents=True, exist_ok=True)
        os.chmod(self.root / "private", 0o700)
        # The share user maps to root (and "valid users" names the mapped
        # name), so the test needs no account of its own.
        (self.root / "users.map").write_text(f"root = {self.USER}\n")
        self.conf = self.root / "smb.conf"
        self.conf.write_text(self._conf())
        (self.root / "shares" / "public" / "readme.txt").write_text("public share\n")
        (self.root / "shares" / "private" / "secret.txt").write_text("private share\n")
        subprocess.run(
            ["smbpasswd", "-c", str(self.conf), "-s", "-a", "root"],
            input=f"{self.PASSWORD}\n{self.PASSWORD}\n",
            text=True,
            check=True,
            capture_output=True,
            timeout=20,
        )
        if not self._started():
            # smbd says why in its log more often than on standard error.
            reason = (
                f"smbd ended, exit status {self.process.returncode}: "
                + (self.root / "smbd.stderr").read_text()
                + self._log_tail()
            )
            self.stop()
            raise RuntimeError(reason)
        return self

    def _started(self):
        """Starts smbd; True once it listens, False when it ended first."""
        with open(self.root / "smbd.stderr", "w") as log:
            self.process = subprocess.Popen(
                [
                    "ip",
                    "netns",
                    "exec",
                    self.namespace,
                    SMBD,
                    "--foreground",
                    "--no-process-group",
                    "-s",
                    str(self.conf),
                ],
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=log,
                # smbd signals its whole process group when it ends: give it one
                # of its own, or it takes the test run down with it.
                start_new_session=True,
            )
        listening = wait_listening(self.namespace, 445, self.process, timeout=10)
        if listening is None:
            raise RuntimeError("smbd did not start listening")
        return listening

    def _log_tail(self):
        log = self.root / "log.smbd"
        return "\n".join(log.read_text(errors="replace").splitlines()[-20:]) if log.exists() else ""

    @property
    def log_folder(self):
        """Where smbd's logs are, its audit of every logon among them."""
        return self.root

    def stop(self):
        if self.process is not None:
            stop_process(self.process, timeout=10)
        # smbd starts samba-dcerpcd on demand, which outlives it: it is in
        # smbd's process group, and leaves a pid file.
        if self.process is not None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except (ProcessLookupError, PermissionError):
                pass
        for pid_file in (self.runtime / "pid").glob("*.pid"):
            try:
                pid = int(pid_file.read_text().split()[0])
            except (ValueError, IndexError, OSError):
                continue
            if pid > 1:
                try:
                    os.kill(pid, signal.SIGTERM)
                except (ProcessLookupError, PermissionError):
                    pass
        shutil.rmtree(self.runtime, ignore_errors=True)
