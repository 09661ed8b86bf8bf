"""Runs Debian's Orca with its arguments, its debug file written a line at a
time: Orca opens the file block-buffered, so what it said would reach the
file minutes late, or only when it ends."""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"


def main():
    debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
    system_open = builtins.open

    def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
        if file == debug_file and "w" in mode:
            buffering = 1
        return system_open(file, mode, buffering, *args, **kwargs)

    builtins.open = line_buffered_open
    sys.argv[0] = ORCA
    runpy.run_path(ORCA, run_name="__main__")


if __name__ == "__main__":
    main()
