"""How long a device command of lumora-cli takes beside a whole discovery,
for a device that answers among the first and for one whose replies are
the last of 100.

    python3 bench/run_companion_bench.py [RUNS]      (root; build first)

Each lab times `lumora-cli discover` and `lumora-cli volumes IP` (its device
answers the volume question) one after the other and takes their ratio;
prints each run, then the median ratio with its minimum and maximum. Pin it
to cores with taskset for figures that compare.
"""

import os
import statistics
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOP / "tests" / "lab"))
import lab as lablib  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build"))

# Each position: its title, the simulators to start (name, last octet, their
# options), and the address asked. One simulator answers for all its devices
# in address order, so the last of its 100 has 99 replies before each of its
# own.
POSITIONS = [
    (
        "answers early, 3 devices",
        [("NAS-ASKED", 20, ["--volumes", "public:media"]), ("NAS-OTHER", 21, ["--count", "2"])],
        "10.77.1.20",
    ),
    (
        "last of 100 devices",
        [("NAS-MANY", 20, ["--count", "100", "--volumes", "public:media"])],
        "10.77.1.119",
    ),
]


def timed(lab, *args):
    status, _, err, seconds = lab.cli(*args)
    if status != 0:
        raise SystemExit(f"lumora-cli {' '.join(args)} failed: {err}")
    return seconds


def measure(title, simulators, asked, runs):
    ratios = []
    with lablib.Lab(BUILD_DIR) as lab:
        for name, last_octet, options in simulators:
            lab.add_device(name, 1, last_octet, *options)
        timed(lab, "discover")  # the first start reads the libraries from the disk
        print(f"{title}: volumes {asked}")
        print(f"{'run':>3} {'discover s':>11} {'volumes IP s':>13} {'ratio':>6}")
        for run in range(runs):
            discover = timed(lab, "discover")
            volumes = timed(lab, "volumes", asked)
            ratios.append(volumes / discover)
            print(f"{run + 1:>3} {discover:>11.3f} {volumes:>13.3f} {ratios[-1]:>6.3f}")
    return ratios


def main():
    if not lablib.is_root():
        print("the benchmark runs in a lab and needs root", file=sys.stderr)
        return 1
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    summaries = []
    for title, simulators, asked in POSITIONS:
        ratios = measure(title, simulators, asked, runs)
        summaries.append(
            f"{title}: volumes IP / discover: median {statistics.median(ratios):.3f} "
            f"(min {min(ratios):.3f}, max {max(ratios):.3f}, {runs} runs)"
        )
    print("\n".join(summaries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
