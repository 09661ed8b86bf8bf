"""The Windows companion's discovery under wine beside the Linux companion's,
in the same lab and the same run, with wine's own start taken out.

    python3 bench/run_wine_bench.py [RUNS]      (root; both editions built)

Each run times, in a lab with one local address and three answering devices
(with eight, three on each of them),
`lumora-cli discover --json` and `lumora-cli.exe discover --json` from the
moment the device hears the first request (the simulator logs it on the
system's monotonic clock) to the program's exit: the discovery and what
follows it, with none of the start, whose cost under wine varies by a few
tenths of a second from run to run. The ratio is the Windows figure over the
Linux one; the same again with eight local addresses gives the Windows
discovery on eight endpoints over one. The older yardstick, the whole
Windows run less `lumora-cli.exe --version` timed just before it, is printed
beside. Prints each run, then medians with minimum and maximum. Pin it to
cores with taskset for figures that compare.
"""

import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOP / "tests" / "lab"))
import lab as lablib  # noqa: E402
import wine_session  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build")).resolve()
WINDOWS_BUILD_DIR = Path(os.environ.get("LUMORA_WINDOWS_BUILD_DIR", TOP / "build-windows")).resolve()
PROGRAM = WINDOWS_BUILD_DIR / "tools" / "cli" / "lumora-cli.exe"
# The lab's host address on the device's subnet: where our requests come from.
HOST = "10.77.1.1"


def run_wine(session, *args):
    """Runs lumora-cli.exe; returns (seconds from start to exit, the monotonic time of its exit)."""
    start = time.monotonic()
    result = subprocess.run(
        session.command(PROGRAM, *args),
        env=session.env,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        text=True,
        timeout=120,
    )
    ended = time.monotonic()
    if result.returncode != 0:
        raise SystemExit(f"lumora-cli.exe {' '.join(args)} failed: {result.stderr}")
    return ended - start, ended


def run_linux(lab, *args):
    status, _, err, seconds = lab.cli(*args)
    ended = time.monotonic()
    if status != 0:
        raise SystemExit(f"lumora-cli {' '.join(args)} failed: {err}")
    return seconds, ended


def heard_to_exit(device, mark, ended):
    """Seconds from the first request the device heard from us after its
    `mark`-th to the program's exit at `ended`: the discovery itself, and
    what comes after it, with no part of the program's start."""
    heard = device.received_monotonic(sender=HOST)
    if len(heard) <= mark:
        raise SystemExit("the device heard no discovery")
    return ended - heard[mark][0]


def windows_discoveries(subnets, runs, with_linux):
    """Per run: {"wine": first request to exit under wine, "wine_less_start": the whole run less
    `--version`'s, and with `with_linux` "linux": first request to exit of the Linux companion}."""
    figures = []
    base_env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    with lablib.Lab(BUILD_DIR, subnets=subnets) as lab:
        # The same devices on every subnet, so that every endpoint has the
        # same to hear: an endpoint that hears nothing listens out the whole
        # schedule, while replies end some of its polls early.
        devices = [lab.add_device(f"NAS-{subnet}", subnet, 20, "--count", "3") for subnet in range(1, subnets + 1)]
        device = devices[0]
        with wine_session.wine_session(lab, base_env) as session:
            run_wine(session, "--version")  # the prefix is made on the first start
            for _ in range(runs):
                figure = {}
                if with_linux:
                    mark = len(device.received_monotonic(sender=HOST))
                    figure["linux"] = heard_to_exit(device, mark, run_linux(lab, "discover", "--json")[1])
                wine_start, _ = run_wine(session, "--version")
                mark = len(device.received_monotonic(sender=HOST))
                whole, ended = run_wine(session, "discover", "--json")
                figure["wine"] = heard_to_exit(device, mark, ended)
                figure["wine_less_start"] = whole - wine_start
                figures.append(figure)
    return figures


def summary(name, values):
    return f"{name}: median {statistics.median(values):.3f} (min {min(values):.3f}, max {max(values):.3f})"


def main():
    if not lablib.is_root():
        print("the benchmark runs in a lab and needs root", file=sys.stderr)
        return 1
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    one = windows_discoveries(1, runs, with_linux=True)
    eight = windows_discoveries(8, runs, with_linux=False)
    print("seconds from the device's first request to the program's exit; the last column is the whole")
    print("Windows run less `lumora-cli.exe --version` timed just before it")
    print(f"{'run':>3} {'linux':>7} {'wine, 1 endpoint':>17} {'wine, 8 endpoints':>18} {'wine less its start':>20}")
    for run, (o, e) in enumerate(zip(one, eight)):
        print(f"{run + 1:>3} {o['linux']:>7.3f} {o['wine']:>17.3f} {e['wine']:>18.3f} {o['wine_less_start']:>20.3f}")
    print(summary("Windows discovery / Linux discovery", [o["wine"] / o["linux"] for o in one]))
    print(summary("Windows discovery, 8 endpoints / 1", [e["wine"] / o["wine"] for e, o in zip(eight, one)]))
    print(summary("Windows run less its start / Linux discovery", [o["wine_less_start"] / o["linux"] for o in one]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
