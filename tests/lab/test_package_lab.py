"""The Debian package as a user gets it: built with cpack from the build tree,
checked by the validators, installed with dpkg into a throw-away root (a mount
namespace with an overlay over /, so nothing is left on this machine), run
there, the window in a lab, and removed again."""

import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path
from xml.etree import ElementTree

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import samba  # noqa: E402
import xdisplay  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
SOURCE_DIR = Path(__file__).resolve().parents[2]
APP_ID = "net.varnel.LumoraUtility"
PACKAGE = "varnel-lumora"
TITLE = "Varnel Lumora Utility"
SKIP_CODE = 77
TOOLS = (
    "cpack",
    "dpkg-deb",
    "lintian",
    "desktop-file-validate",
    "appstreamcli",
    "appstream-util",
    "man",
    "unshare",
    "nsenter",
    "Xvfb",
    "xdotool",
    "xprop",
    "xdpyinfo",
)

# A user's plain environment: nothing of the build tree on the PATH.
PLAIN_ENV = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin"}

INSTALLED = [
    "usr/bin/lumora",
    "usr/bin/lumora-cli",
    # The modules loaded on first use, found beside the programs.
    *[
        f"usr/lib/x86_64-linux-gnu/varnel-lumora/lumora-{m}.so"
        for m in ("smb-check", "gio-mounts", "keyring", "browser")
    ],
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    *[f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (16, 24, 32, 48, 64, 128, 256)],
    "usr/share/man/man1/lumora.1.gz",
    "usr/share/man/man1/lumora-cli.1.gz",
    f"usr/share/doc/{PACKAGE}/copyright",
    f"usr/share/doc/{PACKAGE}/changelog.gz",
    # The companion's completion.
    "usr/share/bash-completion/completions/lumora-cli",
    "usr/share/zsh/vendor-completions/_lumora-cli",
    # What lets the devices' answers through a firewall.
    "usr/lib/firewalld/services/varnel-lumora.xml",
    "etc/ufw/applications.d/varnel-lumora",
]


def project_version():
    cache = (BUILD_DIR / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)


def build_package():
    """cpack -G DEB in the build tree, as the README says; returns the .deb."""
    for old in BUILD_DIR.glob(f"{PACKAGE}_*.deb"):
        old.unlink()
    result = subprocess.run(["cpack", "-G", "DEB"], cwd=BUILD_DIR, capture_output=True, text=True, timeout=240)
    if result.returncode != 0:
        raise RuntimeError("cpack failed:\n" + result.stdout + result.stderr)
    return next(BUILD_DIR.glob(f"{PACKAGE}_*.deb"))


class ThrowAwayRoot:
    """A root file system that is this machine's own under an overlay whose
    changes live in memory, inside a mount namespace of its own: what dpkg
    installs there is gone when the namespace's last process ends."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="lumora-root-"))
        self.merged = self.folder / "merged"
        self.holder = None

    def __enter__(self):
        d = self.folder
        script = (
            f"set -e; mount -t tmpfs tmpfs {d}; mkdir {d}/upper {d}/work {d}/merged; "
            f"mount -t overlay overlay -o lowerdir=/,upperdir={d}/upper,workdir={d}/work {d}/merged; "
            f"mount --bind /proc {d}/merged/proc; mount --rbind /dev {d}/merged/dev; "
            f"mount --rbind /sys {d}/merged/sys; mount --bind /tmp {d}/merged/tmp; "
            "echo ready; exec sleep 900"
        )
        self.holder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            text=True,
        )
        if self.holder.stdout.readline().strip() != "ready":
            self.close()
            raise RuntimeError("the throw-away root could not be made")
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def command(self, *args):
        """A command line that runs `args` inside the throw-away root."""
        return ["nsenter", "-t", str(self.holder.pid), "-m", "chroot", str(self.merged), *args]

    def run(self, *args, **kwargs):
        kwargs.setdefault("timeout", 120)
        return subprocess.run(self.command(*args), capture_output=True, text=True, **kwargs)

    def exists(self, path):
        return self.run("test", "-e", "/" + path).returncode == 0

    def close(self):
        if self.holder is not None:
            lablib.stop_process(self.holder)
            self.holder.stdout.close()
            self.holder = None
        # The tmpfs went with the namespace; only the empty mount point is left.
        shutil.rmtree(self.folder, ignore_errors=True)


class PackageLabTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = build_package()
        cls.version = project_version()

    def test_the_package_its_desktop_entry_metadata_and_manual_pages_validate(self):
        fields = subprocess.run(["dpkg-deb", "-f", str(self.deb)], capture_output=True, text=True, check=True).stdout
        print(fields)
        self.assertIn(f"Version: {self.version}\n", fields)
        self.assertIn("Section: net\n", fields)
        self.assertRegex(fields, r"Maintainer: .+ <.+@.+>\n")

        def names(field):
            found = re.search(rf"^{field}: (.*)$", fields, re.M)
            return {d.split(" ")[0] for d in found.group(1).split(", ")} if found else set()

        # Computed from the binaries, and the ones no binary shows.
        for needed in ("libqt6widgets6", "libsecret-1-0", "libglib2.0-0", "fonts-liberation"):
            self.assertIn(needed, names("Depends"))
        # What only drive mapping, a kept password or a Wayland session needs;
        # the SMB client's library computed from the module that links it.
        recommended = {
            "gvfs",
            "gvfs-backends",
            "gvfs-fuse",
            "gnome-keyring",
            "qt6-wayland",
            "qt6-translations-l10n",
            "fonts-wqy-microhei",
            "libsmbclient",
        }
        self.assertEqual(names("Recommends"), recommended)
        self.assertFalse(recommended & names("Depends"))
        self.assertRegex(fields, r"Recommends: .*libsmbclient \(>= [^)]+\)")
        # A face for Chinese, Japanese and Korean, whichever the system has.
        self.assertRegex(fields, r"Recommends: .*fonts-wqy-microhei \| fonts-noto-cjk")

        contents = subprocess.run(["dpkg-deb", "-c", str(self.deb)], capture_output=True, text=True, check=True).stdout
        listed = {line.split()[-1].lstrip("./") for line in contents.splitlines()}
        for path in INSTALLED:
            self.assertIn(path, listed)
        self.assertFalse(any("devsim" in path for path in listed), "the simulator is a test tool")
        control = subprocess.run(
            ["dpkg-deb", "-I", str(self.deb), "conffiles"], capture_output=True, text=True, check=True
        ).stdout
        self.assertEqual(control.split(), ["/etc/ufw/applications.d/varnel-lumora"])
        self.assert_the_firewall_profiles_let_udp_13579_in()

        lintian = subprocess.run(
            ["lintian", "--tag-display-limit", "0", str(self.deb)], capture_output=True, text=True, timeout=240
        )
        print("lintian:\n" + lintian.stdout)
        self.assertEqual([tag for tag in lintian.stdout.splitlines() if tag.startswith(("E:", "W:"))], [])
        # Built hardened: no tag of a missing protection, not even an info.
        self.assertEqual([tag for tag in lintian.stdout.splitlines() if "hardening" in tag], [])

        # As built: with their translations merged in.
        desktop = BUILD_DIR / "packaging" / f"{APP_ID}.desktop"
        validated = subprocess.run(["desktop-file-validate", str(desktop)], capture_output=True, text=True)
        print("desktop-file-validate:\n" + validated.stdout + validated.stderr)
        self.assertEqual(validated.returncode, 0)
        self.assertNotRegex(validated.stdout, r"error|warning")

        for key in ("GenericName[de]", "Comment[fr]", "Keywords[ja]"):
            self.assertIn(f"\n{key}=", desktop.read_text(encoding="utf-8"), key)
        metainfo = BUILD_DIR / "packaging" / f"{APP_ID}.metainfo.xml"
        validated = subprocess.run(
            ["appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo)], capture_output=True, text=True
        )
        print("appstreamcli validate --no-net --pedantic:\n" + validated.stdout + validated.stderr)
        self.assertEqual(validated.returncode, 0)
        self.assert_the_metadata_passes_the_strict_check(metainfo)
        self.assertIn(f'<release version="{self.version}"', metainfo.read_text(), "the metadata names this release")
        self.assertIn('<summary xml:lang="de">', metainfo.read_text(encoding="utf-8"))

        for page in ("lumora.1", "lumora-cli.1"):
            rendered = subprocess.run(
                ["man", "--warnings", "-l", str(BUILD_DIR / "packaging" / "man" / page)],
                capture_output=True,
                text=True,
                env=dict(os.environ, MANWIDTH="80"),
            )
            self.assertEqual(rendered.returncode, 0, rendered.stderr)
            self.assertEqual(rendered.stderr, "", f"troff warnings in {page}")
            if page == "lumora-cli.1":
                self.assert_every_command_has_its_part(rendered.stdout)

    def assert_the_metadata_passes_the_strict_check(self, metainfo):
        """appstream-util's strict check, offline. Two of its demands the
        metadata cannot meet truthfully: the project has no public home page
        yet (a made-up address would be worse than none), and its name is the
        same in every language, so no catalog translates it."""
        accepted = {"<url> is not present", "<name> has no translations"}
        validated = subprocess.run(
            ["appstream-util", "validate-strict", "--nonet", str(metainfo)], capture_output=True, text=True
        )
        print("appstream-util validate-strict --nonet:\n" + validated.stdout + validated.stderr)
        findings = re.findall(r"^\S+ (\S+) +: (.*)$", validated.stdout, re.M)
        self.assertEqual([f"{kind}: {text}" for kind, text in findings if text not in accepted], [])
        self.assertTrue(validated.returncode == 0 or findings, "the check failed without a finding")

    def assert_the_firewall_profiles_let_udp_13579_in(self):
        """firewalld's service and ufw's profile, read as their tools read them."""
        service = ElementTree.parse(SOURCE_DIR / "packaging" / "firewall" / "varnel-lumora.xml").getroot()
        self.assertEqual(service.tag, "service")
        self.assertTrue(service.findtext("short"))
        self.assertEqual([(p.get("protocol"), p.get("port")) for p in service.findall("port")], [("udp", "13579")])
        if shutil.which("firewall-offline-cmd"):
            checked = subprocess.run(["firewall-offline-cmd", "--check-config"], capture_output=True, text=True)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        profile = configparser.ConfigParser(interpolation=None)
        profile.read(SOURCE_DIR / "packaging" / "firewall" / "varnel-lumora.ufw")
        self.assertEqual(profile.sections(), ["Varnel Lumora Utility"])
        section = profile["Varnel Lumora Utility"]
        self.assertEqual(section["ports"], "13579/udp")
        self.assertTrue(section["title"] and section["description"])

    def assert_every_command_has_its_part(self, page_text):
        """Each command of the companion's own usage has its entry in the page."""
        usage = subprocess.run(
            [str(BUILD_DIR / "tools" / "cli" / "lumora-cli"), "--help"], capture_output=True, text=True, check=True
        ).stdout
        commands = usage.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
        synopses = [line.strip().split("  ")[0] for line in commands.splitlines() if re.match(r"^  [a-z]", line)]
        self.assertGreater(len(synopses), 10)
        flat = re.sub(r"\s+", " ", page_text)
        for synopsis in synopses:
            self.assertTrue(synopsis in flat, f"the manual page lacks the command {synopsis}")
        for option in ("--json", "--trace", "--help", "--version", "--force", "--session", "--user"):
            self.assertTrue(option in flat, f"the manual page lacks the option {option}")

    def test_the_package_installs_runs_and_goes_away_again(self):
        with ThrowAwayRoot() as root:
            self.assertFalse(root.exists("usr/bin/lumora"), "installed before the test began")
            installed = root.run("dpkg", "-i", str(self.deb), timeout=240)
            self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
            for path in INSTALLED:
                self.assertTrue(root.exists(path), path)

            version = root.run("lumora", "--version", env=PLAIN_ENV)
            self.assertEqual((version.returncode, version.stdout), (0, f"lumora {self.version}\n"))
            usage = root.run("lumora-cli", "--help", env=PLAIN_ENV)
            self.assertEqual(usage.returncode, 0, usage.stderr)
            self.assertIn("drives restore", usage.stdout)
            self.assertEqual(root.run("man", "-w", "lumora-cli").stdout.strip(), "/usr/share/man/man1/lumora-cli.1.gz")

            self.run_installed_window(root)

            removed = root.run("dpkg", "-r", PACKAGE, timeout=240)
            self.assertEqual(removed.returncode, 0, removed.stdout + removed.stderr)
            # A removal keeps the configuration files; a purge takes them too.
            for path in INSTALLED:
                self.assertEqual(root.exists(path), path.startswith("etc/"), path)
            purged = root.run("dpkg", "--purge", PACKAGE, timeout=240)
            self.assertEqual(purged.returncode, 0, purged.stdout + purged.stderr)
            for path in INSTALLED:
                self.assertFalse(root.exists(path), path)
        # Nothing of it reached this machine.
        self.assertFalse(Path("/usr/bin/lumora").exists())
        self.assertNotEqual(subprocess.run(["dpkg", "-s", PACKAGE], capture_output=True).returncode, 0)

    def test_without_what_it_recommends_it_names_the_package_to_install(self):
        """Installed where GVfs's FUSE daemon, then its SMB backend, then the
        SMB client's library, then the keyring are taken away again, the
        companion's failures name each package (the window shows the same
        reasons)."""
        if not samba.available():
            self.skipTest("needs Samba")
        with ThrowAwayRoot() as root, lablib.Lab(BUILD_DIR) as lab:
            installed = root.run("dpkg", "-i", str(self.deb), timeout=240)
            self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
            server = samba.SambaServer(lab, "NAS-SHARES", 1, 30).start()
            self.addCleanup(server.stop)
            home = lab.workdir / "home"
            (home / "runtime").mkdir(parents=True, mode=0o700)
            env = {
                "PATH": PLAIN_ENV["PATH"],
                "HOME": str(home),
                "XDG_RUNTIME_DIR": str(home / "runtime"),
                "GIO_USE_VOLUME_MONITOR": "unix",
            }

            def without(package, *command, input=None):
                removed = root.run("dpkg", "-r", "--force-depends", package, timeout=240)
                self.assertEqual(removed.returncode, 0, removed.stdout + removed.stderr)
                return bus_session.run(lab, *command, env=env, input=input, timeout=90, within=root.command())

            connect = ("lumora-cli", "drives", "connect", "Z", "\\\\10.77.1.30\\public", "--session")
            result = without("gvfs-fuse", *connect)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("install the package gvfs-fuse.", result.stderr)
            result = without("gvfs-backends", *connect)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn(
                "Network shares need GVfs with its SMB support: install the package gvfs-backends.", result.stderr
            )
            result = without("libsmbclient", *connect)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn(
                "Network shares need the SMB client library: install the package libsmbclient.", result.stderr
            )
            result = without("gnome-keyring", "lumora-cli", "admin-password", "set", input="s3cret\n")
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("install the package gnome-keyring", result.stderr)

    def run_installed_window(self, root):
        """The installed window in a lab: it finds the device, and its X class is
        the one the desktop entry names."""
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            device = lab.add_device("NAS-PACKAGED", 1, 20, "--volumes", "public")
            home = Path(tempfile.mkdtemp(prefix="lumora-home-"))
            try:
                runtime = home / "runtime"
                runtime.mkdir(mode=0o700)
                env = {
                    "PATH": PLAIN_ENV["PATH"],
                    "DISPLAY": display.name,
                    "QT_QPA_PLATFORM": "xcb",
                    "HOME": str(home),
                    "XDG_RUNTIME_DIR": str(runtime),
                }
                with open(lab.workdir / "lumora.stderr", "w") as stderr:
                    program = subprocess.Popen(
                        lab.host_exec(*root.command("/usr/bin/lumora")),
                        env=env,
                        stdin=subprocess.DEVNULL,
                        stdout=subprocess.DEVNULL,
                        stderr=stderr,
                    )
                try:
                    window = display.find_window(TITLE)
                    self.assertIsNotNone(window, "the installed window did not appear")
                    deadline = time.monotonic() + 10
                    while time.monotonic() < deadline and not any(d[:1] == b"\x01" for d in device.received()):
                        time.sleep(0.1)
                    self.assertTrue(any(d[:1] == b"\x01" for d in device.received()), "no discovery reached the device")
                    wm_class = subprocess.run(
                        ["xprop", "-id", window, "WM_CLASS"],
                        env=display.env(),
                        capture_output=True,
                        text=True,
                        check=True,
                    ).stdout
                    entry = root.run("cat", f"/usr/share/applications/{APP_ID}.desktop").stdout
                    startup_class = re.search(r"^StartupWMClass=(.*)$", entry, re.M).group(1)
                    self.assertTrue(wm_class.rstrip().endswith(f'"{startup_class}"'), wm_class)
                    display.key(window, "Escape")
                    self.assertEqual(program.wait(timeout=10), 0)
                finally:
                    if program.poll() is None:
                        program.kill()
                        program.wait(timeout=5)
            finally:
                shutil.rmtree(home, ignore_errors=True)


class InstallRulesTest(unittest.TestCase):
    def test_cmake_install_leaves_the_simulator_out_unless_asked(self):
        with tempfile.TemporaryDirectory(prefix="lumora-install-") as destination:
            env = dict(os.environ, DESTDIR=destination)
            subprocess.run(
                ["cmake", "--install", str(BUILD_DIR), "--prefix", "/usr"],
                env=env,
                check=True,
                capture_output=True,
                timeout=120,
            )
            for path in INSTALLED:
                self.assertTrue((Path(destination) / path).exists(), path)
            self.assertFalse((Path(destination) / "usr/bin/lumora-devsim").exists())
            subprocess.run(
                ["cmake", "--install", str(BUILD_DIR), "--prefix", "/usr", "--component", "simulator"],
                env=env,
                check=True,
                capture_output=True,
                timeout=120,
            )
            self.assertTrue((Path(destination) / "usr/bin/lumora-devsim").exists())


def main():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not lablib.is_root() or missing:
        print(f"package lab test skipped: it needs root and {', '.join(TOOLS)} (missing: {missing})")
        return SKIP_CODE
    return lablib.run_tests(__name__)


if __name__ == "__main__":
    sys.exit(main())
