"""Runs the protocol benchmarks inside labs with 0, 1 and 16 simulated devices
on 1, 2 and 8 local addresses.

    python3 bench/run_lab_bench.py      (root; build first)

Prints wall and CPU time per discovery, every endpoint at once and one after
another, beside the schedule's own figure for one endpoint, and the CPU time
of an unanswered address change.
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
REPAINT = BUILD_DIR / "bench" / "lumora-repaint-bench"
# Two sends with 50 ms pauses, 32 waits of up to 10 ms and 31 pauses of 20 ms.
SCHEDULE_MS = 2 * 50 + 32 * 10 + 31 * 20


def run_bench(lab, pattern, env=None):
    out = subprocess.run(
        lab.host_exec(str(BENCH), f"--benchmark_filter={pattern}", "--benchmark_format=json"),
        capture_output=True,
        text=True,
        timeout=120,
        env=dict(os.environ, **(env or {})),
        check=True,
    ).stdout
    return json.loads(out)["benchmarks"][0]


def main():
    if not lablib.is_root():
        print("the benchmarks run in a lab and need root", file=sys.stderr)
        return 1
    print(f"schedule of one unanswered endpoint: {SCHEDULE_MS} ms")
    print(
        f"{'endpoints':>9} {'devices':>8} {'found':>6} {'at once ms':>11} {'cpu ms':>7} {'in turn ms':>11} "
        f"{'to one silent':>14}"
    )
    one_endpoint = {}
    for endpoints in (1, 2, 8):
        for count in (0, 1, 16):
            if endpoints > 1 and count == 1:
                continue
            with lablib.Lab(BUILD_DIR, subnets=endpoints) as lab:
                if count:
                    lab.add_device("BENCH", 1, 20, "--count", str(count))
                at_once = run_bench(lab, "BM_Discovery/")
                in_turn = run_bench(lab, "BM_DiscoveryInTurn/")
            if endpoints == 1:
                one_endpoint[count] = at_once["real_time"]
            # The devices all sit on the first subnet: the other endpoints are
            # silent and take the whole schedule, so one silent endpoint is
            # what the discovery is measured against.
            ratio = at_once["real_time"] / one_endpoint[0]
            print(
                f"{endpoints:>9} {count:>8} {int(at_once['devices']):>6} {at_once['real_time']:>11.1f} "
                f"{at_once['cpu_time']:>7.2f} {in_turn['real_time']:>11.1f} {ratio:>14.3f}"
            )
    with lablib.Lab(BUILD_DIR) as lab:
        lab.add_device("SILENT", 1, 20, "--ignore", "set")
        result = run_bench(lab, "BM_UnansweredAddressChange", {"LUMORA_BENCH_SILENT_DEVICE": "10.77.1.20"})
        print(f"unanswered address change: wall {result['real_time']:.0f} ms, cpu {result['cpu_time']:.2f} ms")
    with lablib.Lab(BUILD_DIR) as lab:
        lab.add_device("SILENT", 1, 20, "--ignore", "ssl")
        gaps = []
        for _ in range(5):
            out = subprocess.run(
                lab.host_exec(str(REPAINT)),
                capture_output=True,
                text=True,
                timeout=60,
                env=dict(os.environ, LUMORA_BENCH_SILENT_DEVICE="10.77.1.20"),
                check=True,
            ).stdout
            gaps.append(json.loads(out))
        plain = sorted(g["plain_clock_ms"] for g in gaps)[2]
        painted = sorted(g["painting_clock_ms"] for g in gaps)[2]
        print(
            f"longest wait for a timer during an unanswered question (median of 5): "
            f"plain clock {plain} ms, painting clock {painted} ms"
        )
    return 0


if __name__ == "__main__":
    sys.exit(main())
