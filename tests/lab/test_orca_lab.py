"""What a blind administrator hears: the real window in the lab, driven by
keyboard only, with Debian's screen reader listening in the window's login
session. Each step presses keys and names the phrases the reader must say
(and must never say) before the next step; a step that waits on a fix
elsewhere in the window says which behaviour it holds."""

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
import orca_session  # noqa: E402
import xdisplay  # noqa: E402
from window_session import TITLE  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")).resolve()
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
SKIP_CODE = 77
SESSION_SECONDS = 200
# How long a step waits for what it should hear; it ends as soon as it
# has heard it. Orca on a machine whose two cores the whole test command
# shares can take several seconds over a focus it has queued behind a
# notice.
STEP_SECONDS = 10
# A password no step may hear, typed in the administrator login; its letters
# are all different from each other and from any other typed key.
PASSWORD = "qzxj"


class Step:
    def __init__(self, what, keys=(), heard=(), never=(), window=TITLE, seconds=STEP_SECONDS, pending=None):
        self.what = what
        # Why the step is not heard yet: it must still fail, so that the day
        # it is heard its mark goes.
        self.pending = pending
        self.keys = list(keys)
        self.heard = list(heard)  # phrases said, in any order, each within one utterance
        self.never = list(never)  # whole utterances never said
        self.window = window  # the window the keys go to, by its name
        self.seconds = seconds


# Two devices that refuse the default administrator login, so Apply asks.
# The window starts with the focus on the device table, its current row not
# selected: the first Down selects that row and has it read, whichever
# device answered first.
STEPS = [
    Step("the start-up discovery ends with what it found", heard=["Devices found: 2."], seconds=20),
    Step(
        "the device table with its name and role",
        keys=["shift+Tab", "Tab"],
        heard=["Network Storage Device", "table with 2 rows"],
    ),
    Step(
        "a row read in full, and the wait for its volumes",
        keys=["Down"],
        heard=["NAS-", "10.77.1.2", "255.255.255.0", "Waiting for the device's answer"],
    ),
    Step("Refresh", keys=["Tab"], heard=["Refresh push button"]),
    Step("Configuration", keys=["Tab"], heard=["Configuration push button"]),
    Step("the address field", keys=["Tab"], heard=["IP address 10.77.1.2"]),
    Step("the netmask field", keys=["Tab"], heard=["Netmask"]),
    Step("the gateway field", keys=["Tab"], heard=["Gateway"]),
    Step("Apply", keys=["Tab"], heard=["Apply push button"]),
    Step("the volume table", keys=["Tab"], heard=["Drive Mapping volumes", "table"]),
    Step("Connect", keys=["Tab"], heard=["Connect push button"]),
    Step("Disconnect", keys=["Tab"], heard=["Disconnect push button"]),
    Step("Exit", keys=["Tab"], heard=["Exit push button"]),
    # The lists say their item on focus, and a new one as a replaced text.
    Step("the drive letter list says its letter", keys=["Tab"], heard=["Available Drive Letters", "combo box", "Z:"]),
    Step("a new letter is heard", keys=["Down"], heard=["Y:"]),
    Step("the DHCP list says its value", keys=["Tab"], heard=["Receive DHCP", "combo box", "Disable"]),
    Step("a new DHCP value is heard, and the old one again", keys=["Down", "Up"], heard=["Enable", "Disable"]),
    Step("About", keys=["Tab"], heard=["About push button"]),
    # Apply with the default login refused: the login dialog for the
    # device, where a typed password is never heard: the password field
    # gives away only its mask.
    Step("the login dialog for the device", keys=["Tab"] * 7 + ["space"], heard=["Login", "NAS-"], seconds=15),
    Step("a typed password is never heard", keys=list(PASSWORD), window="Login", never=list(PASSWORD), seconds=2),
    Step("the refusal of a wrong password", keys=["Return"], window="Login", heard=["Error"], seconds=15),
    Step("the focus back on Apply", keys=["Return"], heard=["Apply push button"], window="Error"),
    # What a search found. Its progress line may go unsaid: Orca reads a
    # notice's text when it gets to it, and on a busy machine the line says
    # what the search found by then (the row's wait above holds the line
    # heard while the window waits).
    Step(
        "a keyboard Refresh: what the search found",
        keys=["shift+Tab"] * 5 + ["space"],
        heard=["Devices found: 2."],
        seconds=20,
    ),
    # The focus kept on Refresh through the search: Tab from there is
    # Configuration.
    Step("the focus is on Refresh again", keys=["Tab"], heard=["Configuration push button"]),
    # The address said on entering the field is the one it holds now: the
    # typed part moves the focus on to the second, and back out; once Orca
    # has heard the focus leave the field, back in.
    Step(
        "an address typed, and the field left",
        keys=["Tab", "1", "9", "2"] + ["shift+Tab"] * 2,
        heard=["Configuration push button"],
    ),
    Step("a changed address is heard as it now is", keys=["Tab"], heard=["IP address 192."]),
]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def activate(window, timeout=10):
    """Activates the window through the window manager, which refuses it
    while the window is not yet mapped, as a loaded machine has it just after
    the window appeared: tried again until it takes or `timeout` ends."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return xdotool("windowactivate", "--sync", window)
        except subprocess.CalledProcessError:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.2)


class OrcaSessionTest(unittest.TestCase):
    """Runs inside the lab host's namespace, under dbus-run-session, in a pid
    namespace of its own."""

    maxDiff = None

    def test_a_blind_administrator_hears_each_control_the_progress_and_the_results_but_no_password(self):
        home = Path(os.environ["HOME"])
        started = time.monotonic()
        with orca_session.OrcaSession(home) as orca:
            self.assertTrue(orca.ready(), "Orca did not start")
            env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            program = subprocess.Popen(
                [str(PROGRAM)],
                env=env,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=open(home / "lumora.stderr", "w"),
            )
            try:
                display = xdisplay.XDisplay.attach(os.environ["DISPLAY"])
                window = display.find_window(TITLE)
                self.assertIsNotNone(window, "the window did not appear")
                failures = []
                for step in STEPS:
                    failure = self.run_step(display, orca, step)
                    if step.pending and failure:
                        print(f"pending, as expected: {failure} ({step.pending})", file=sys.stderr)
                    elif step.pending:
                        failures.append(f"{step.what}: heard now; take its pending mark away ({step.pending})")
                    elif failure:
                        failures.append(failure)
                print(f"steps took {time.monotonic() - started:.1f} s")
                print("\n".join(orca.said()), file=sys.stderr)
                self.assertEqual(failures, [], "\n".join(failures))
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait(timeout=10)

    def run_step(self, display, orca, step):
        """None when the step was heard as it should be, else what went wrong."""
        before = len(orca.said())
        found = display.find_window(step.window, timeout=10)
        if found is None:
            return f"{step.what}: no window {step.window!r}"
        # Through the window manager, which would otherwise give the focus
        # back to the window it last activated.
        activate(found)
        for key in step.keys:
            xdotool("key", key)
            time.sleep(0.25)
        deadline = time.monotonic() + step.seconds
        while True:
            said = orca.said()[before:]
            missing = [p for p in step.heard if not any(p in utterance for utterance in said)]
            if not missing and step.heard:
                break
            if time.monotonic() >= deadline:
                break
            time.sleep(0.1)
        time.sleep(0.3)
        said = orca.said()[before:]
        missing = [p for p in step.heard if not any(p in utterance for utterance in said)]
        leaked = [u for u in said if u.strip().rstrip(".") in step.never]
        if missing or leaked:
            return f"{step.what}: missing {missing}, said {leaked or ''} in {said}"
        return None


def inner():
    return bus_session.run_cases_here(OrcaSessionTest)


def outer():
    needed = ("Xvfb", "xdotool", "dbus-run-session", "unshare")
    missing = [tool for tool in needed if shutil.which(tool) is None] + orca_session.missing_tools()
    if not lablib.is_root() or missing:
        print(
            f"screen reader speech lab test skipped: it needs root and {', '.join(needed)}, "
            f"{', '.join(orca_session.NEEDED)} (missing: {missing})"
        )
        return SKIP_CODE
    with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
        password_file = lab.workdir / "password"
        password_file.write_text("right-one\n")
        for name, last_octet in (("NAS-READ", 20), ("NAS-BACKUP", 21)):
            lab.add_device(name, 1, last_octet, "--volumes", "public", "--admin-password-file", str(password_file))
        env = bus_session.desktop_env(lab, display)
        # Orca's --replace ends every Orca of its user it can see, and Orca
        # starts beside no other: a pid namespace keeps both to this session.
        result = bus_session.run(
            lab,
            orca_session.SYSTEM_PYTHON,
            Path(__file__).resolve(),
            "--inner",
            env=env,
            timeout=SESSION_SECONDS,
            within=("unshare", "--pid", "--fork", "--mount-proc"),
        )
        counts = bus_session.counts_of(result)
    return bus_session.closing_status(counts)


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--inner":
        sys.exit(inner())
    sys.exit(outer())
