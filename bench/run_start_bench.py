"""How soon the window is on screen, and how soon its table is filled.

    python3 bench/run_start_bench.py [--runs 5] [--program PATH]      (root; build first; pin it with taskset)

Each run starts, in a lab with one answering device and on a private Xvfb
display, the window and then a bare Qt dialog made from the window's own
template (bench/bare_table_dialog.cpp, built beside the program), and reads
the X server straight (tests/lab/xpixels.py) every 2 ms: the moment each is
mapped, whether the window is then searching (its progress line drawn, its
table empty), and the moment the window's first table row is drawn; the
device logs when it heard the first request on the system's monotonic
clock. The figures, per run: the window's start to mapped over the bare
dialog's, and its first request to table filled over the discovery's
nominal schedule; then medians with minimum and maximum, and the start to
table filled.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOP / "tests" / "lab"))
import lab as lablib  # noqa: E402
import window_session  # noqa: E402
import xdisplay  # noqa: E402
import xpixels  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build")).resolve()
PROGRAM = BUILD_DIR / "ui" / "qt" / "lumora"
BARE_PROGRAM = BUILD_DIR / "bench" / "lumora-bare-table-dialog"
# Two sends with 50 ms pauses, 32 waits of up to 10 ms and 31 pauses of 20 ms.
SCHEDULE_S = (2 * 50 + 32 * 10 + 31 * 20) / 1000
LOOK_EVERY_S = 0.002
# The lab's host address on the device's subnet: where the requests come from.
HOST = "10.77.1.1"
TIMEOUT_S = 20


def start(lab, display, program, home):
    env = window_session.window_environment(display, home)
    env["XDG_RUNTIME_DIR"] = str(home / "run")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return subprocess.Popen(
        lab.host_exec(str(program)),
        env=env,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )


def watch(pixels, process, condition):
    """Looks until `condition()` gives something; returns it and when."""
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        found = condition()
        if found:
            return found, time.monotonic()
        if process.poll() is not None or time.monotonic() > deadline:
            raise SystemExit("the program ended or did not show what was awaited")
        time.sleep(LOOK_EVERY_S)


def window_run(lab, device, display, pixels, home, program):
    """(start to mapped, start to table filled, the device's first request
    to table filled, searching when first painted)."""
    started = time.monotonic()
    process = start(lab, display, program, home)
    try:
        windows, mapped = watch(pixels, process, pixels.viewable_windows)
        window = windows[0]
        line, _ = watch(pixels, process, lambda: window_session.progress_line(pixels, window))
        searching = line == "shown" and pixels.is_flat(window, window_session.FIRST_DEVICE_ROW)
        _, filled = watch(pixels, process, lambda: pixels.is_flat(window, window_session.FIRST_DEVICE_ROW) is False)
        asked = device.received_monotonic(sender=HOST)[0][0]
        return mapped - started, filled - started, filled - asked, searching
    finally:
        lablib.stop_process(process)


def bare_run(lab, display, pixels, home):
    started = time.monotonic()
    process = start(lab, display, BARE_PROGRAM, home)
    try:
        _, mapped = watch(pixels, process, pixels.viewable_windows)
        return mapped - started
    finally:
        lablib.stop_process(process)


def one_run(program):
    with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
        device = lab.add_device("NAS-ONE", 1, 20, "--volumes", "public")
        home = lab.workdir / "home"
        (home / "run").mkdir(parents=True)
        os.chmod(home / "run", 0o700)
        with xpixels.XPixels(display.name) as pixels:
            window = window_run(lab, device, display, pixels, home, program)
            if not lablib.wait_for(lambda: pixels.viewable_windows() == [], timeout=10):
                raise SystemExit("the window did not go")
            bare = bare_run(lab, display, pixels, home)
    return window, bare


def summary(name, values, goal):
    return (
        f"{name}: median {statistics.median(values):.3f} (min {min(values):.3f}, max {max(values):.3f}); "
        f"goal <= {goal}"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", type=Path, default=PROGRAM, help="another build of the window, to compare")
    args = parser.parse_args()
    if not lablib.is_root():
        print("the benchmark runs in a lab and needs root", file=sys.stderr)
        return 1
    for program in (args.program, BARE_PROGRAM):
        if not program.exists():
            raise SystemExit(f"{program} is missing: build first (LUMORA_BUILD_DIR={BUILD_DIR})")
    runs = [one_run(args.program) for _ in range(args.runs)]
    print(f"schedule of the discovery: {SCHEDULE_S * 1000:.0f} ms")
    print(
        f"{'run':>3} {'window mapped ms':>17} {'bare mapped ms':>15} {'table filled ms':>16} "
        f"{'from first request ms':>22} {'searching':>10}"
    )
    for number, ((mapped, filled, discovery, searching), bare) in enumerate(runs, 1):
        print(
            f"{number:>3} {mapped * 1000:>17.1f} {bare * 1000:>15.1f} {filled * 1000:>16.1f} "
            f"{discovery * 1000:>22.1f} {'yes' if searching else 'no':>10}"
        )
    print(summary("start to mapped, window / bare dialog", [w[0] / b for w, b in runs], 1.5))
    print(summary("first request to table filled / schedule", [w[2] / SCHEDULE_S for w, _ in runs], 1.03))
    print(f"start to table filled: median {statistics.median(w[1] for w, _ in runs) * 1000:.0f} ms")
    print(f"searching when first painted: {sum(1 for w, _ in runs if w[3])} of {len(runs)} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
