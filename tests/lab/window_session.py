"""The real window in a lab: started in the lab's program namespace on a
private display, found by its title, and ended for certain afterwards."""

import subprocess
import sys
from contextlib import contextmanager
from pathlib import Path

import xpixels
from lab import wait_for

TITLE = "Varnel Lumora Utility"

# Places in the window's pixels, from its template (dialog units of 6 x 12
# pixels with the dialog font), the same in both editions: the progress line
# under the drive-mapping box, the About button beside it, the device
# table's first row.
PROGRESS_LINE = (86, 367, 254, 22)
ABOUT_BUTTON = (8, 371, 62, 18)
FIRST_DEVICE_ROW = (16, 42, 300, 14)


def window_environment(display, home):
    env = display.env()
    env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
    return env


def scaled(rect, scale):
    """A place of the window at 96 dpi, in a window (x, y) `scale` times larger."""
    x, y, width, height = rect
    return round(x * scale[0]), round(y * scale[1]), round(width * scale[0]), round(height * scale[1])


def progress_line(pixels, window, scale=(1.0, 1.0)):
    """ "shown" or "hidden" as the window is painted now; None while it is
    not painted (its About button not drawn yet) or cannot be read."""
    if pixels.is_flat(window, scaled(ABOUT_BUTTON, scale)) is not False:
        return None
    return "hidden" if pixels.is_flat(window, scaled(PROGRESS_LINE, scale)) else "shown"


def wait_for_progress_line(display, window, state, timeout=30, scale=(1.0, 1.0)):
    """Waits until the window (`scale` times as large as at 96 dpi, across
    and down) is painted with its progress line `state`."""
    with xpixels.XPixels(display.name) as pixels:
        return wait_for(lambda: progress_line(pixels, window, scale) == state, timeout=timeout, step=0.01)


def wait_until_searched(display, window, timeout=30):
    """Waits until the window's start-up discovery is over: the window is on
    screen at once with its progress line, which goes when the table fills.
    Needs a device that answers: after silence the line stays, saying that
    a firewall may block the answers."""
    return wait_for_progress_line(display, window, "shown", timeout) and wait_for_progress_line(
        display, window, "hidden", timeout
    )


# What Qt says when it cannot reach its X display. On a loaded machine a
# program now and then does not reach a display that has just said it
# answers (why is not yet known, see tests/ui/on_accessibility_bus.sh):
# such a start gets one more.
UNREACHED_DISPLAY = "could not connect to display"


def start_shown(display, command, env, log_path):
    """Starts `command` with its standard error in `log_path` and returns
    the process and its window's id, giving a program that never reached
    the display one more start; raises with the program's last words when
    no window appears."""
    for start in (1, 2):
        with open(log_path, "w") as log:
            program = subprocess.Popen(
                command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log
            )
        window = display.find_window(TITLE)
        if window is not None:
            return program, window
        if program.poll() is None:
            program.kill()
            program.wait(timeout=5)
        said = Path(log_path).read_text(errors="replace")
        if UNREACHED_DISPLAY not in said or start == 2:
            raise AssertionError(f"the window did not appear; the program said: {said[-600:]!r}")
        print(
            f"the program did not reach display {display.name} (start {start}): {said.strip()[-200:]}", file=sys.stderr
        )


@contextmanager
def running_window(lab, display, program_path, searched=True, language=None):
    """Starts the window in `lab`, with a home of its own and in `language`
    when given (else the test's), and yields the process and the window's id
    once it is shown and, with `searched`, once its start-up discovery is
    over."""
    home = lab.workdir / "home"
    home.mkdir(exist_ok=True)
    env = window_environment(display, home)
    if language:
        env.update(LANGUAGE=language, LC_ALL=f"{language}.UTF-8")
    program, window = start_shown(display, lab.host_exec(str(program_path)), env, lab.workdir / "lumora.stderr")
    try:
        if searched and not wait_until_searched(display, window):
            raise AssertionError("the window's start-up discovery did not end")
        yield program, window
    finally:
        if program.poll() is None:
            program.kill()
            program.wait(timeout=5)
