"""What a screen reader finds in the real window: the window under a private
X display in the lab, its accessibility tree read through the real AT-SPI
bus of a login session, as a screen reader reads it. The reading runs under
the system's Python, which has the AT-SPI bindings."""

import os
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bus_session  # noqa: E402
import lab as lablib  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402
from window_session import TITLE, wait_for  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
SYSTEM_PYTHON = "/usr/bin/python3"
SKIP_CODE = 77
SESSION_SECONDS = 180

# Places in the window's pixels, from its template.
DEVICE_ROW = (60, 48)
ADDRESS_LAST_PART = (213, 168)
APPLY_BUTTON = (370, 214)

# What a screen reader says for the main window's controls: name, role (a
# group of parts is a panel on this bus).
EXPECTED = [
    ("Network Storage Device", "table"),
    ("Refresh", "push button"),
    ("Configuration", "push button"),
    ("IP address", "panel"),
    ("IP address, part 1 of 4", "text"),
    ("Netmask, part 4 of 4", "text"),
    ("Gateway", "panel"),
    ("Drive Mapping volumes", "table"),
    ("Receive DHCP", "combo box"),
    ("Progress", "progress bar"),
    ("Exit", "push button"),
]


def atspi():
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    return Atspi


def pump(seconds):
    """Lets the bus deliver what it has for `seconds`."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def nodes(root, depth=0):
    """Every accessible below `root`, depth first; bounded."""
    if depth > 12:
        return
    for i in range(min(root.get_child_count(), 300)):
        child = root.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from nodes(child, depth + 1)


def program_application(Atspi, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(i)
            if application is None:
                continue
            if any(
                child is not None and child.get_name() == TITLE
                for child in (application.get_child_at_index(k) for k in range(application.get_child_count()))
            ):
                return application
        time.sleep(0.2)
    return None


def labelled_by(Atspi, node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(k).get_name() for k in range(relation.get_n_targets())]
    return names


class ScreenReaderSession(unittest.TestCase):
    """Runs inside the lab host's namespace, under dbus-run-session."""

    def test_a_screen_reader_finds_every_control_named_the_progress_said_and_the_logins_device(self):
        Atspi = atspi()
        Atspi.init()
        heard = []
        listener = Atspi.EventListener.new(lambda event: heard.append(event.source.get_name() or ""))
        listener.register("object:property-change:accessible-name")
        display = xdisplay.XDisplay.attach(os.environ["DISPLAY"])
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen(
            [str(PROGRAM)],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=open(Path(os.environ["HOME"]) / "lumora.stderr", "w"),
        )
        try:
            window = display.find_window(TITLE)
            self.assertIsNotNone(window, "the window did not appear")
            application = program_application(Atspi)
            self.assertIsNotNone(application, "the window is not on the accessibility bus")
            self.assertTrue(window_session.wait_until_searched(display, window))
            pump(0.5)

            found = {}
            unnamed = []
            for node in nodes(application):
                name, role = node.get_name() or "", node.get_role_name()
                found.setdefault((name, role), node)
                states = node.get_state_set()
                if (
                    states.contains(Atspi.StateType.FOCUSABLE)
                    and states.contains(Atspi.StateType.SHOWING)
                    and not name.strip()
                ):
                    unnamed.append(role)
            for name, role in EXPECTED:
                self.assertIn((name, role), found, f"no {role} named {name!r}")
            self.assertEqual(unnamed, [], "focusable controls without a name")
            self.assertEqual(labelled_by(Atspi, found[("IP address", "panel")]), ["I P :"])
            # A list is named by its item on this bus, as Qt has it; a screen
            # reader says the label it is labelled by before it.
            letters = [n for (name, role), n in found.items() if role == "combo box" and name != "Receive DHCP"]
            self.assertEqual([labelled_by(Atspi, n) for n in letters], [["Available Drive Letters :"]])
            self.assertEqual(
                found[("Configuration", "push button")].get_description(),
                "Opens the device's web interface in the browser",
            )

            # A click on the device's row: the progress line that comes is
            # announced as it comes.
            heard.clear()
            display.click(window, *DEVICE_ROW)
            self.assertTrue(
                wait_for(lambda: pump(0.05) or "Waiting for the device's answer\u2026" in heard, timeout=10),
                f"the progress line was not announced: {heard}",
            )

            # A new last part for the device's address, then Apply: the
            # login dialog says which device it is for.
            display.double_click(window, *ADDRESS_LAST_PART)
            display.type_text(window, "40")
            display.click(window, *APPLY_BUTTON)
            login = display.find_window("Login")
            self.assertIsNotNone(login, "the login dialog did not appear")
            dialogs = []
            self.assertTrue(
                wait_for(
                    lambda: dialogs.extend(
                        n for n in nodes(application) if n.get_name() == "Login" and n.get_role_name() == "dialog"
                    )
                    or dialogs,
                    timeout=10,
                ),
                "no login dialog on the bus",
            )
            self.assertEqual(
                dialogs[0].get_description(), "Administrator login for the device NAS-READ (10.77.1.20), user admin"
            )
            names = {(n.get_name(), n.get_role_name()) for n in nodes(dialogs[0])}
            self.assertIn(("User name", "text"), names)
            self.assertIn(("Password", "password text"), names)
            display.key(login, "Escape")
        finally:
            if program.poll() is None:
                program.kill()
                program.wait(timeout=10)


def inner():
    return bus_session.run_cases_here(ScreenReaderSession)


def outer():
    needed = ("Xvfb", "xdotool", "dbus-run-session")
    missing = [tool for tool in needed if shutil.which(tool) is None]
    has_reader = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode == 0
    if not lablib.is_root() or missing or not has_reader:
        print(
            f"screen reader lab test skipped: it needs root, {', '.join(needed)} and python3-pyatspi "
            f"(missing: {missing}, reader: {has_reader})"
        )
        return SKIP_CODE
    with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
        password_file = lab.workdir / "password"
        password_file.write_text("pw\n")
        lab.add_device("NAS-READ", 1, 20, "--volumes", "public", "--admin-password-file", str(password_file))
        env = bus_session.desktop_env(lab, display)
        result = bus_session.run(
            lab, SYSTEM_PYTHON, Path(__file__).resolve(), "--inner", env=env, timeout=SESSION_SECONDS
        )
        counts = bus_session.counts_of(result)
    return bus_session.closing_status(counts)


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--inner":
        sys.exit(inner())
    sys.exit(outer())
