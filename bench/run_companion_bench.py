"""How long a device command of lumora-cli takes beside a whole discovery, in
one lab with three answering devices.

    python3 bench/run_companion_bench.py [RUNS]      (root; build first)

Each run times `lumora-cli discover` and `lumora-cli volumes IP` (its device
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


def timed(lab, *args):
    status, _, err, seconds = lab.cli(*args)
    if status != 0:
        raise SystemExit(f"lumora-cli {' '.join(args)} failed: {err}")
    return seconds


def main():
    if not lablib.is_root():
        print("the benchmark runs in a lab and needs root", file=sys.stderr)
        return 1
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    ratios = []
    with lablib.Lab(BUILD_DIR) as lab:
        lab.add_device("NAS-ASKED", 1, 20, "--volumes", "public:media")
        lab.add_device("NAS-OTHER", 1, 21, "--count", "2")
        timed(lab, "discover")  # the first start reads the libraries from the disk
        print(f"{'run':>3} {'discover s':>11} {'volumes IP s':>13} {'ratio':>6}")
        for run in range(runs):
            discover = timed(lab, "discover")
            volumes = timed(lab, "volumes", "10.77.1.20")
            ratios.append(volumes / discover)
            print(f"{run + 1:>3} {discover:>11.3f} {volumes:>13.3f} {ratios[-1]:>6.3f}")
    print(
        f"volumes IP / discover: median {statistics.median(ratios):.3f} "
        f"(min {min(ratios):.3f}, max {max(ratios):.3f}, {runs} runs)"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
