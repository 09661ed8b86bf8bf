"""The Windows companion's discovery under wine beside the Linux companion's,
in the same lab and the same run, with wine's own start taken out.

    python3 bench/run_wine_bench.py [RUNS]      (root; both editions built)

Each run times, in a lab with one local address and three answering devices,
`lumora-cli discover --json`, `lumora-cli.exe --version` (wine's start and
the program's) and `lumora-cli.exe discover --json`; the ratio is the
Windows discovery less its start, over the Linux one. The same again with
eight local addresses gives the Windows discovery on eight endpoints over
one. Prints each run, then medians with minimum and maximum. Pin it to cores
with taskset for figures that compare.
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


def timed_wine(session, *args):
    start = time.monotonic()
    result = subprocess.run(session.command(PROGRAM, *args), env=session.env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=120)
    seconds = time.monotonic() - start
    if result.returncode != 0:
        raise SystemExit(f"lumora-cli.exe {' '.join(args)} failed: {result.stderr}")
    return seconds


def timed_linux(lab, *args):
    status, _, err, seconds = lab.cli(*args)
    if status != 0:
        raise SystemExit(f"lumora-cli {' '.join(args)} failed: {err}")
    return seconds


def windows_discoveries(subnets, runs, with_linux):
    """Per run: (Windows discovery less wine's start, Linux discovery or None)."""
    figures = []
    base_env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    with lablib.Lab(BUILD_DIR, subnets=subnets) as lab:
        lab.add_device("NAS-ONE", 1, 20, "--count", "3")
        with wine_session.wine_session(lab, base_env) as session:
            timed_wine(session, "--version")  # the prefix is made on the first start
            for _ in range(runs):
                linux = timed_linux(lab, "discover", "--json") if with_linux else None
                start = timed_wine(session, "--version")
                discovery = timed_wine(session, "discover", "--json")
                figures.append((discovery - start, linux))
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
    print(f"{'run':>3} {'linux s':>8} {'wine, 1 endpoint s':>19} {'wine, 8 endpoints s':>20}")
    for run, ((wine_one, linux), (wine_eight, _)) in enumerate(zip(one, eight)):
        print(f"{run + 1:>3} {linux:>8.3f} {wine_one:>19.3f} {wine_eight:>20.3f}")
    print(summary("Windows discovery / Linux discovery", [w / linux for w, linux in one]))
    print(summary("Windows discovery, 8 endpoints / 1", [e[0] / o[0] for e, o in zip(eight, one)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
