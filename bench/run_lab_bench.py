"""Runs the protocol benchmarks inside labs with 0, 1 and 16 simulated devices.

    python3 bench/run_lab_bench.py      (root; build first)

Prints wall and CPU time per discovery of one endpoint beside the schedule's
own figure, and the CPU time of an unanswered address change.
"""

import json
import os
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOP / "tests" / "lab"))
import lab as lablib  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build"))
BENCH = BUILD_DIR / "bench" / "lumora-protocol-bench"
# Two sends with 50 ms pauses, 32 waits of up to 10 ms and 31 pauses of 20 ms.
SCHEDULE_MS = 2 * 50 + 32 * 10 + 31 * 20


def run_bench(lab, pattern, env=None):
    out = subprocess.run(lab.host_exec(str(BENCH), f"--benchmark_filter={pattern}", "--benchmark_format=json"),
                         capture_output=True, text=True, timeout=120, env=dict(os.environ, **(env or {})),
                         check=True).stdout
    return json.loads(out)["benchmarks"][0]


def main():
    if not lablib.is_root():
        print("the benchmarks run in a lab and need root", file=sys.stderr)
        return 1
    print(f"schedule of one unanswered endpoint: {SCHEDULE_MS} ms")
    print(f"{'devices':>8} {'found':>6} {'wall ms':>9} {'cpu ms':>8}")
    for count in (0, 1, 16):
        with lablib.Lab(BUILD_DIR) as lab:
            if count:
                lab.add_device("BENCH", 1, 20, "--count", str(count))
            result = run_bench(lab, "BM_Discovery")
            print(f"{count:>8} {int(result['devices']):>6} {result['real_time']:>9.1f} {result['cpu_time']:>8.2f}")
    with lablib.Lab(BUILD_DIR) as lab:
        lab.add_device("SILENT", 1, 20, "--ignore", "set")
        result = run_bench(lab, "BM_UnansweredAddressChange", {"LUMORA_BENCH_SILENT_DEVICE": "10.77.1.20"})
        print(f"unanswered address change: wall {result['real_time']:.0f} ms, cpu {result['cpu_time']:.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
