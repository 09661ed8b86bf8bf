"""A wine session of a lab's own: a fresh prefix, its wineserver (which makes
every socket) started inside the lab's program namespace and used nowhere
else, a check that every process of it is there, and its end."""

import os
import shutil
import subprocess
import sys
import tempfile
from contextlib import contextmanager
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402
import xpixels  # noqa: E402

# The main window's size in dialog units, from its template.
TEMPLATE_SIZE = (285, 262)

# Runs in the lab's program namespace: the session first, detached from the
# streams, then the program in the foreground, its status the script's.
SESSION = r"""
set -u
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot -i </dev/null >/dev/null 2>&1 || true
if [ -n "${LUMORA_WINE_DPI:-}" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$LUMORA_WINE_DPI" /f \
    </dev/null >/dev/null 2>&1
fi
wine cmd /c exit </dev/null >/dev/null 2>&1
exec wine "$@"
"""


def processes_of_prefix(prefix):
    """The ids of the processes that run with this wine prefix."""
    wanted = f"WINEPREFIX={prefix}".encode()
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if wanted in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except OSError:
            continue
    return found


def namespace_of(pid):
    return subprocess.run(["ip", "netns", "identify", str(pid)], capture_output=True, text=True).stdout.strip()


def outside_the_lab(lab, prefix):
    """The processes of the prefix's session that run outside `lab`'s program
    namespace; None when the session has no process (left already)."""
    processes = processes_of_prefix(prefix)
    if not processes:
        return None
    return [pid for pid in processes if namespace_of(pid) != lab.host]


class WineSession:
    def __init__(self, lab, prefix, env):
        self.lab = lab
        self.prefix = prefix
        self.env = env

    def command(self, *program_and_arguments):
        """The command that starts the session and then runs the program."""
        return self.lab.host_exec("bash", "-c", SESSION, "session", *map(str, program_and_arguments))

    def further_command(self, *program_and_arguments):
        """The command that runs one more program in the session that
        command() started, and still runs: its wineserver is in the lab."""
        return self.lab.host_exec("wine", *map(str, program_and_arguments))


@contextmanager
def wine_session(lab, base_env, dpi=None):
    """Yields a session with a prefix of its own under $LUMORA_WINE_ROOT (else
    the lab's folder) and `base_env` for wine, its display at `dpi` dots per
    inch when given (else wine's 96); ends that session only, from where it
    runs, and removes the prefix."""
    root = Path(os.environ.get("LUMORA_WINE_ROOT", lab.workdir))
    prefix = Path(tempfile.mkdtemp(prefix="wine-lumora-", dir=root))
    home = lab.workdir / "home"
    home.mkdir(exist_ok=True)
    env = dict(
        base_env,
        HOME=str(home),
        WINEPREFIX=str(prefix),
        WINEARCH="win64",
        WINEDEBUG="-all",
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
    )
    if dpi is not None:
        env["LUMORA_WINE_DPI"] = str(dpi)
    try:
        yield WineSession(lab, prefix, env)
    finally:
        subprocess.run(lab.host_exec("wineserver", "-k"), env=env, capture_output=True, timeout=30)
        subprocess.run(lab.host_exec("wineserver", "-w"), env=env, capture_output=True, timeout=30)
        shutil.rmtree(prefix, ignore_errors=True)


def window_scale(display, window):
    """The window's size against its template's at 96 dpi, across and down,
    and its size: dialog units are 1.5 pixels each way at 96 dpi, and the
    window grows with a dialog font that needs a larger face."""
    with xpixels.XPixels(display.name) as pixels:
        size = pixels.size(window)
    return (size[0] / (TEMPLATE_SIZE[0] * 1.5), size[1] / (TEMPLATE_SIZE[1] * 1.5)), size


def run_lab_module(module_name, what, build_dir, program, tools, built=("tools/devsim/lumora-devsim",)):
    """The main of a lab test module of a Windows program: skipped without
    `tools` on the machine or without `program` built, else as the lab's
    own main has it (root, iproute2, the Linux tools in `built`)."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"{what} skipped: it needs {', '.join(tools)} (missing: {missing})")
        return 77
    if not Path(program).exists():
        print(f"{what} skipped: {program} is not built (scripts/build.sh --windows)")
        return 77
    return lablib.run_lab_module(module_name, build_dir, built)
