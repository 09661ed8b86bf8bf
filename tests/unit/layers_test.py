#!/usr/bin/env python3
"""The layers stand one on another and never back: the link graph of every
target has no cycle, the window's kernel and its parts link only what lies
under them, and no file of a layer includes one that lies above it or beside
it (a front-end includes none of the window's parts either).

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

# What the files of each folder may include, by the include's first folder
# (ui/qt/ and ui/win32/ count as folders of their own).
ALLOWED_INCLUDES = {
    "protocol": {"protocol", "platform"},
    "app": KERNEL | BELOW,
    **{name: {name} | KERNEL | BELOW for name in SUBSYSTEMS},
    "ui": {"ui"} | SUBSYSTEMS | KERNEL | BELOW,
    # The front-ends reach the handlers through the routing table of ui/.
    "ui/qt": {"ui/qt", "ui"} | KERNEL | BELOW,
    "ui/win32": {"ui/win32", "ui"} | KERNEL | BELOW,
}

# The library of each folder, and what may lie anywhere under it.
LIBRARIES = {
    "lumora_protocol": "protocol",
    "lumora_app": "app",
    "lumora_devices": "devices",
    "lumora_lan": "lan",
    "lumora_drives": "drives",
    "lumora_webui": "webui",
    "lumora_ui": "ui",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]*)"', re.MULTILINE)
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"', re.MULTILINE)


def folder_of_include(path):
    parts = path.split("/")
    if parts[0] == "ui" and len(parts) > 2:
        return "ui/" + parts[1]
    return parts[0] if len(parts) > 1 else None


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
                if layer is not None and layer not in allowed:
                    faults.append(f"{file.relative_to(source)} includes {included}")
    return faults


def link_graph(source, cmake, generator, toolchain):
    with tempfile.TemporaryDirectory(prefix="lumora-layers-") as build:
        dot = pathlib.Path(build) / "graph" / "targets.dot"
        dot.parent.mkdir()
        command = [cmake, "-S", str(source), "-B", build, "-G", generator, f"--graphviz={dot}",
                   "-DLUMORA_BUILD_BENCHMARKS=OFF"]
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
    return faults


def main():
    source, cmake, generator = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    toolchain = sys.argv[4] if len(sys.argv) > 4 else None
    faults = include_faults(source) + link_faults(link_graph(source, cmake, generator, toolchain))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
