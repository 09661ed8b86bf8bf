#!/usr/bin/env python3
"""The layers stand one on another and never back: the link graph of every
target has no cycle, the window's kernel and its parts link only what lies
under them, and no file of a layer includes one that lies above it or beside
it (a front-end includes none of the window's parts either). The companion
takes the parts of the subsystems that stand below the kernel: nothing it
links or includes, directly or through a header, is the kernel's. Under the
platform's interfaces each system's folder includes only its own and what it
builds on (Linux on POSIX), and elsewhere only a file named for a system
(`*_linux.cpp`, `*_win32.cpp`) or the front-end of that system includes
that system's folder.

    layers_test.py SOURCE_DIR CMAKE GENERATOR [TOOLCHAIN_FILE]

The link graph is CMake's own (--graphviz), of a configuration made afresh
in a folder of its own, for the system of the build (or of the toolchain).
"""

import pathlib
import re
import subprocess
import sys
import tempfile

KERNEL = {"app"}
SUBSYSTEMS = {"devices", "lan", "drives", "webui"}
BELOW = {"protocol", "platform"}

# The folders of the systems under platform/, and what each builds on.
SYSTEMS = {
    "platform/posix": {"platform/posix"},
    "platform/linux": {"platform/linux", "platform/posix"},
    "platform/win32": {"platform/win32"},
}

# What the files of each folder may include, by the include's folder (the
# sub-folders of ui/, platform/ and tools/ count as folders of their own).
ALLOWED_INCLUDES = {
    "platform": {"platform"},
    **{name: {"platform"} | builds_on for name, builds_on in SYSTEMS.items()},
    "protocol": {"protocol", "platform"},
    "app": KERNEL | BELOW,
    **{name: {name} | KERNEL | BELOW for name in SUBSYSTEMS},
    "ui": {"ui"} | SUBSYSTEMS | KERNEL | BELOW,
    # The front-ends reach the handlers through the routing table of ui/;
    # each is the front-end of one system.
    "ui/qt": {"ui/qt", "ui"} | KERNEL | BELOW | SYSTEMS["platform/linux"],
    "ui/win32": {"ui/win32", "ui"} | KERNEL | BELOW | SYSTEMS["platform/win32"],
    # The companion takes the program's parts as the window does, but not
    # its kernel; the simulator stands for a device and shares nothing with
    # the program.
    "tools/cli": {"tools/cli"} | SUBSYSTEMS | BELOW,
    "tools/devsim": {"tools/devsim"},
    "tools/win32-path": {"tools/win32-path"},
}

# A file named for a system (`drive_restore_linux.cpp`) may include that
# system's folder wherever it lives.
SYSTEM_OF_FILE = re.compile(r"_(posix|linux|win32)$")

# The library of each folder, and what may lie anywhere under it.
LIBRARIES = {
    "lumora_protocol": "protocol",
    "lumora_app": "app",
    "lumora_devices": "devices",
    "lumora_lan_core": "lan",
    "lumora_lan": "lan",
    "lumora_drives": "drives",
    "lumora_webui_core": "webui",
    "lumora_webui": "webui",
    "lumora_ui": "ui",
}

# The libraries that stand below the kernel: the parts of the subsystems the
# companion takes, and the companion's own.
BELOW_KERNEL = {"lumora_lan_core", "lumora_webui_core", "lumora_cli_core"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]*)"', re.MULTILINE)
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"', re.MULTILINE)


def folder_of_include(path):
    parts = path.split("/")
    if parts[0] in ("ui", "platform", "tools") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def allowed_for(file, allowed):
    named = SYSTEM_OF_FILE.search(file.stem)
    return allowed | SYSTEMS["platform/" + named.group(1)] if named else allowed


def include_faults(source):
    faults = []
    for folder, allowed in sorted(ALLOWED_INCLUDES.items()):
        # The files of the folder itself: ui/ holds the front-ends' shared
        # part, the front-ends are its sub-folders.
        for file in sorted((source / folder).glob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            for included in INCLUDE.findall(file.read_text(encoding="utf-8")):
                layer = folder_of_include(included)
                if layer is not None and layer not in allowed_for(file, allowed):
                    faults.append(f"{file.relative_to(source)} includes {included}")
    return faults


def reached_through_headers(source, file):
    """Each header of the tree that `file`'s headers include in turn, with
    the header that includes it."""
    found, seen = [], set()
    todo = [(included, None) for included in INCLUDE.findall(file.read_text(encoding="utf-8"))]
    while todo:
        included, via = todo.pop()
        header = source / included
        if included in seen or not header.is_file():
            continue
        seen.add(included)
        if via is not None:
            found.append((included, via))
        todo.extend((further, included) for further in INCLUDE.findall(header.read_text(encoding="utf-8")))
    return found


def companion_faults(source):
    faults = []
    for file in sorted((source / "tools" / "cli").glob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        for included, via in reached_through_headers(source, file):
            if folder_of_include(included) in KERNEL:
                faults.append(f"{file.relative_to(source)} includes {included} through {via}")
    return faults


def link_graph(source, cmake, generator, toolchain):
    with tempfile.TemporaryDirectory(prefix="lumora-layers-") as build:
        dot = pathlib.Path(build) / "graph" / "targets.dot"
        dot.parent.mkdir()
        command = [
            cmake,
            "-S",
            str(source),
            "-B",
            build,
            "-G",
            generator,
            f"--graphviz={dot}",
            "-DLUMORA_BUILD_BENCHMARKS=OFF",
        ]
        if toolchain:
            command.append(f"-DCMAKE_TOOLCHAIN_FILE={toolchain}")
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        text = dot.read_text(encoding="utf-8")
    names = dict(NODE.findall(text))
    graph = {name: set() for name in names.values()}
    for user, used in EDGE.findall(text):
        # A test program that lists its tests after each build is drawn
        # using itself; no target links itself.
        if user != used:
            graph[names[user]].add(names[used])
    return graph


def cycles(graph):
    """Every strongly connected set of more than one target (Tarjan's)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for used in sorted(graph[node]):
            if used not in index:
                visit(used)
                low[node] = min(low[node], low[used])
            elif used in on_stack:
                low[node] = min(low[node], index[used])
        if low[node] == index[node]:
            members = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                members.append(member)
                if member == node:
                    break
            if len(members) > 1:
                found.append(sorted(members))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def reachable(graph, start):
    seen, todo = set(), [start]
    while todo:
        for used in graph.get(todo.pop(), ()):
            if used not in seen:
                seen.add(used)
                todo.append(used)
    return seen


def link_faults(graph):
    faults = [f"link cycle: {' -> '.join(members)}" for members in cycles(graph)]
    for library, folder in sorted(LIBRARIES.items()):
        if library not in graph:
            faults.append(f"no target {library}")
            continue
        allowed = ALLOWED_INCLUDES[folder]
        for used in sorted(reachable(graph, library)):
            if used in LIBRARIES and used != library and LIBRARIES[used] not in allowed:
                faults.append(f"{library} links {used}")
    for library in sorted(BELOW_KERNEL - LIBRARIES.keys()):
        if library not in graph:
            faults.append(f"no target {library}")
    for library in sorted(BELOW_KERNEL):
        for used in sorted(reachable(graph, library)):
            if LIBRARIES.get(used) in KERNEL:
                faults.append(f"{library} links {used}")
    return faults


def main():
    source, cmake, generator = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    toolchain = sys.argv[4] if len(sys.argv) > 4 else None
    faults = (
        include_faults(source) + companion_faults(source) + link_faults(link_graph(source, cmake, generator, toolchain))
    )
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
