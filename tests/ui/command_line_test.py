"""The program's own command line: --help and --version print and end,
anything else it does not know is wrong usage, and none of them opens a
window or a socket. Runs with no display at all; as root, also in a network
namespace of its own, so that a start that went wrong could reach no network."""

import os
import shutil
import subprocess
import sys

PROGRAM = sys.argv[1]


def run(*args):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    prefix = ["unshare", "--net"] if os.geteuid() == 0 and shutil.which("unshare") else []
    result = subprocess.run(
        prefix + [PROGRAM, *args], capture_output=True, text=True, timeout=20, env=environment, stdin=subprocess.DEVNULL
    )
    return result.returncode, result.stdout, result.stderr


def main():
    cases = [
        (("--help",), 0, "stdout", "Usage:"),
        (("-h",), 0, "stdout", "--version"),
        (("--version",), 0, "stdout", "lumora 4.8.0.0"),
        (("-V",), 0, "stdout", "lumora 4.8.0.0"),
        # The toolkit's options are the window's, not wrong usage.
        (("-platform", "offscreen", "-style=fusion", "-reverse", "--version"), 0, "stdout", "lumora 4.8.0.0"),
        (("--help-all",), 0, "stdout", "-platform"),
        (("--bogus",), 2, "stderr", "Unknown option 'bogus'"),
        (("extra",), 2, "stderr", "unexpected argument 'extra'"),
    ]
    failed = 0
    for args, status, stream, expected in cases:
        code, out, err = run(*args)
        text = out if stream == "stdout" else err
        if code != status or expected not in text:
            failed += 1
            print(f"FAIL lumora {' '.join(args)}: status {code}, stdout {out!r}, stderr {err!r}")
        elif stream == "stderr" and "Usage:" not in err:
            failed += 1
            print(f"FAIL lumora {' '.join(args)}: no usage on standard error")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
