"""The real window in a lab: started in the lab's program namespace on a
private display, found by its title, and ended for certain afterwards."""

import subprocess
import time
from contextlib import contextmanager

from lab import wait_for  # noqa: F401 (the window tests' one wait)

TITLE = "Varnel Lumora Utility"


def window_environment(display, home):
    env = display.env()
    env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
    return env


@contextmanager
def running_window(lab, display, program_path):
    """Starts the window in `lab`, with a home of its own, and yields the
    process and the window's id once it is shown."""
    home = lab.workdir / "home"
    home.mkdir(exist_ok=True)
    with open(lab.workdir / "lumora.stderr", "w") as log:
        program = subprocess.Popen(lab.host_exec(str(program_path)), env=window_environment(display, home),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log)
    try:
        window = display.find_window(TITLE)
        if window is None:
            raise AssertionError("the window did not appear")
        time.sleep(0.5)
        yield program, window
    finally:
        if program.poll() is None:
            program.kill()
            program.wait(timeout=5)
