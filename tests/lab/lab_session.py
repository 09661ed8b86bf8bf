"""Runs a command inside a lab with simulated devices, then removes the lab.

    python3 tests/lab/lab_session.py                 # discover, then ask the first device
    python3 tests/lab/lab_session.py -- bash         # a shell in the program's namespace

The program's namespace has two interfaces (10.77.1.1 and 10.77.2.1); three
simulated devices answer there. Needs root. Nothing leaves the lab.
"""

import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import lab as lablib  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))


def main(argv):
    if not lablib.is_root():
        print("the lab needs root: it builds network namespaces", file=sys.stderr)
        return 1
    command = argv[argv.index("--") + 1:] if "--" in argv else None
    with lablib.Lab(BUILD_DIR, subnets=2) as lab:
        lab.add_device("NAS-OFFICE", 1, 20, "--kind", "8", "--volumes", "public:backup:Fotos Übersicht",
                       "--http-port", "80")
        lab.add_device("NAS-ARCHIVE", 1, 21, "--kind", "7", "--dhcp", "1", "--volumes", "archive")
        lab.add_device("NAS-LAB", 2, 30, "--kind", "2", "--volumes", "scratch", "--ssl", "1")
        env = dict(os.environ, PATH=f"{lab.cli_path.parent}:{lab.devsim_path.parent}:{os.environ['PATH']}")
        if command:
            return subprocess.call(lab.host_exec(*command), env=env)
        for args in (["discover"], ["volumes", "10.77.1.20"]):
            print(f"$ lumora-cli {' '.join(args)}", flush=True)
            subprocess.call(lab.host_exec(str(lab.cli_path), *args), env=env)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
