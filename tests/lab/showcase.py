"""The lab's default devices, one for each thing the program does with a
device, and the legend that says what each shows:

    with showcase.Showcase(lab) as devices: print(devices.legend())

NAS-OFFICE serves a real Samba server's shares under its own name, so
Connect and Disconnect work; NAS-ARCHIVE has no web server; NAS-LAB's web
page is https; NAS-SECURE refuses the default administrator login, and its
password lives in a file of the lab's, never on a command line."""

import contextlib

import https_page
import samba

SHARE_DEVICE = "NAS-OFFICE"
SHARE_ADDRESS = "10.77.1.20"
NO_WEB_ADDRESS = "10.77.1.21"
HTTPS_ADDRESS = "10.77.2.30"
LOGIN_ADDRESS = "10.77.2.31"
ADMIN_PASSWORD = "Lab-secure7"


class Showcase:
    def __init__(self, lab):
        self.lab = lab
        self._stack = contextlib.ExitStack()
        self.rows = []

    def __enter__(self):
        try:
            self._add_share_device()
            self._add(
                ("NAS-ARCHIVE", 1, 21, "--kind", "7", "--dhcp", "1", "--volumes", "archive"),
                "no web server: Configuration says it has no web interface on port 80 "
                "(lumora-cli open exits 5); takes DHCP",
            )
            device = self._add(
                ("NAS-LAB", 2, 30, "--kind", "2", "--volumes", "scratch", "--ssl", "1", "--http-port", "80"),
                f"web interface over https: Configuration opens https://{HTTPS_ADDRESS}",
            )
            self._stack.enter_context(https_page.HttpsPage(self.lab, device))
            self._add_login_device()
        except BaseException:
            self._stack.close()
            raise
        return self

    def __exit__(self, *exc):
        self._stack.close()
        return False

    def _add(self, device_args, shows):
        name, subnet, last, *sim_args = device_args
        device = self.lab.add_device(name, subnet, last, *sim_args)
        self.rows.append((name, device.address, shows))
        return device

    def _add_share_device(self):
        server = samba.SambaServer(self.lab, SHARE_DEVICE, 1, 20).start()
        self._stack.callback(server.stop)
        # No workgroup: the first attempt at a share is a guest's, which the
        # public share lets in and the private one refuses, so the share
        # login dialog asks.
        self.lab.add_device(
            SHARE_DEVICE,
            1,
            20,
            "--kind",
            "8",
            "--volumes",
            "public:private",
            "--domain",
            "",
            "--http-port",
            "80",
            namespace=server.namespace,
        )
        self.rows.append(
            (
                SHARE_DEVICE,
                SHARE_ADDRESS,
                f'Samba shares: Connect "public" as a guest, "private" as user '
                f"{samba.SambaServer.USER}, password {samba.SambaServer.PASSWORD}; "
                f"Disconnect; Configuration opens http://{SHARE_ADDRESS}",
            )
        )

    def _add_login_device(self):
        secret = self.lab.workdir / "admin-password"
        secret.touch(mode=0o600)
        secret.write_text(ADMIN_PASSWORD + "\n")
        self._add(
            ("NAS-SECURE", 2, 31, "--kind", "8", "--volumes", "data", "--admin-password-file", str(secret)),
            f"refuses the default administrator login: Apply asks, type {ADMIN_PASSWORD}",
        )

    def legend(self):
        width = max(len(name) for name, _, _ in self.rows)
        lines = ["The lab's devices (the program is at 10.77.1.1 and 10.77.2.1):"]
        lines += [f"  {name:<{width}}  {address:<10}  {shows}" for name, address, shows in self.rows]
        return "\n".join(lines)
