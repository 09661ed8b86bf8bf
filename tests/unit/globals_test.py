#!/usr/bin/env python3
"""No mutable global in the protocol, the window's kernel and its parts:
what the program has one of lives in the session its owner passes around.

    globals_test.py OBJDUMP LIBRARY...

A mutable global is an object in a writable data section (.data, .bss and
their thread-local forms); constant tables, even of pointers, sit in
.rodata or .data.rel.ro. The compiler's own references for unwinding
(DW.ref.*) are no object of the program's.
"""

import re
import subprocess
import sys

WRITABLE = re.compile(r"^\.(data|bss|tdata|tbss)(\..*)?$")
CONSTANT = re.compile(r"^\.data\.rel\.ro(\..*)?$")
# objdump -t: address, flags (7 columns), section, size, name.
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\s+[0-9a-f]+\s+(.*)$")


def mutable_globals(objdump, library):
    listing = subprocess.run([objdump, "-t", "-C", library], check=True, capture_output=True, text=True).stdout
    found = []
    for line in listing.splitlines():
        match = SYMBOL.match(line)
        if match is None:
            continue
        flags, section, name = match.groups()
        if "O" not in flags or not WRITABLE.match(section) or CONSTANT.match(section):
            continue
        if name.split()[-1].startswith("DW.ref."):
            continue
        found.append(f"{library}: {name} in {section}")
    return found


def main():
    objdump, libraries = sys.argv[1], sys.argv[2:]
    faults = [fault for library in libraries for fault in mutable_globals(objdump, library)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
