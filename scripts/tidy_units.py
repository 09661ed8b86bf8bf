#!/usr/bin/env python3
"""Runs clang-tidy over the translation units named on standard input, on
every core, and skips a unit whose verdict is already known: one that passed
before with the same compile command, the same files read (the unit and
every header it includes, byte for byte), the same clang-tidy arguments and
configuration files, and the same clang-tidy.

What a unit read comes from the build's dependency record (ninja's, of the
compiler's own lists), else from preprocessing it. The files are taken
whole, comments too, for the NOLINT marks that silence a check live in
them, so a change anywhere the unit reads is a new unit. Only passes are
kept: a unit that warned is checked again on the next run. The verdicts live outside the
checkout ($LUMORA_LINT_CACHE, else $XDG_CACHE_HOME/lumora-lint), so a clean
clone on a fresh machine checks every unit the first time.

    tidy_units.py NAME BUILD_DIR [CLANG_TIDY_ARGUMENT ...] < units

Prints each warning once and exits 1 when any unit warned.
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import time

TOP = pathlib.Path(__file__).resolve().parent.parent
# The configuration files clang-tidy reads for the tree's units.
CONFIGURATIONS = sorted(TOP.glob(".clang-tidy")) + sorted(TOP.glob("tests/.clang-tidy"))
# A verdict not used for this long goes: each run touches the ones it uses.
KEPT_SECONDS = 30 * 24 * 3600
# The arguments of a compile command that name its outputs, not its input.
OUTPUT_OPTIONS = {"-o", "-MT", "-MF", "-MQ"}
OUTPUT_FLAGS = {"-c", "-MD", "-MMD"}
WARNING = re.compile(r": (warning|error): ")


def cache_folder():
    chosen = os.environ.get("LUMORA_LINT_CACHE")
    if chosen:
        return pathlib.Path(chosen)
    return pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache")) / "lumora-lint"


def preprocessing_command(entry):
    """The unit's compile command made to print its preprocessed text, with
    comments, on standard output."""
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in OUTPUT_OPTIONS:
            skip = True
        elif argument not in OUTPUT_FLAGS:
            kept.append(argument)
    return kept + ["-E", "-C", "-o", "-"]


def unit_key(entry, shared, top=TOP, read=None, contents=None):
    """The unit's key. `read` lists the files the unit's last compile read,
    as the build's own dependency record has them; without it the unit is
    preprocessed to find what it reads. The build folder's and the
    checkout's own paths are taken out of the key, so the same tree cloned
    elsewhere (as a clean clone for a test run is) keeps its verdicts."""
    digest = hashlib.sha256(shared)
    spelled = json.dumps([entry["directory"], entry.get("command"), entry.get("arguments")]).encode()
    digest.update(without_places(spelled, entry["directory"], top))
    if read is None:
        command = preprocessing_command(entry)
        text = subprocess.run(command, cwd=entry["directory"], check=True, capture_output=True).stdout
        digest.update(without_places(text, entry["directory"], top))
    else:
        contents = {} if contents is None else contents
        for path in read:
            digest.update(without_places(os.fsencode(path), entry["directory"], top) + b"\0")
            digest.update(file_digest(pathlib.Path(entry["directory"], path), contents))
    return digest.hexdigest()


def without_places(text, build, top):
    """The text with the build folder and the checkout named by marks; the
    build folder first, for it is most often inside the checkout."""
    return text.replace(os.fsencode(build), b"@build@").replace(os.fsencode(str(top)), b"@top@")


def file_digest(path, contents):
    """The digest of a file's bytes, once per run for the headers units share."""
    if path not in contents:
        contents[path] = hashlib.sha256(path.read_bytes()).digest()
    return contents[path]


def files_read(build):
    """What each object file's last compile read, the unit itself first, from
    ninja's record of the compiler's own dependency lists; an object whose
    record is out of date is left out, to be preprocessed."""
    run = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True, text=True)
    read, current = {}, None
    for line in run.stdout.splitlines() if run.returncode == 0 else []:
        if not line.startswith(" "):
            output, _, state = line.partition(": #deps")
            current = read.setdefault(output, []) if state.endswith("(VALID)") else None
        elif current is not None and line.strip():
            current.append(line.strip())
    return read


def output_of(entry):
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    return arguments[arguments.index("-o") + 1] if "-o" in arguments[:-1] else None


def shared_key(arguments):
    """What every unit's verdict rests on besides the unit itself."""
    version = subprocess.run(["clang-tidy", "--version"], check=True, capture_output=True).stdout
    digest = hashlib.sha256(version)
    digest.update(json.dumps(arguments).encode())
    for configuration in CONFIGURATIONS:
        digest.update(str(configuration.relative_to(TOP)).encode() + b"\0" + configuration.read_bytes())
    return digest.digest()


def check(unit, entry, build, arguments, shared, cache, read, contents):
    """(known, output): known when the verdict was found, output the
    warnings (empty for a pass)."""
    try:
        key = unit_key(entry, shared, TOP, read.get(output_of(entry)), contents)
    except (subprocess.CalledProcessError, OSError):
        key = None  # clang-tidy says what the compiler could not read
    verdict = cache / key if key else None
    if verdict is not None and verdict.exists():
        verdict.touch()
        return True, ""
    run = subprocess.run(["clang-tidy", "-p", str(build), "--quiet", *arguments, unit], capture_output=True, text=True)
    if run.returncode != 0:
        return False, run.stdout + run.stderr or f"{unit}: error: clang-tidy ended with {run.returncode}\n"
    if verdict is not None:
        verdict.touch()
    return False, ""


def forget_old(cache):
    now = time.time()
    for verdict in cache.iterdir():
        if now - verdict.stat().st_mtime > KEPT_SECONDS:
            verdict.unlink(missing_ok=True)


def main():
    name, build, arguments = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    units = [line.strip() for line in sys.stdin if line.strip()]
    entries = {entry["file"]: entry for entry in json.loads((build / "compile_commands.json").read_text())}
    cache = cache_folder()
    cache.mkdir(parents=True, exist_ok=True)
    forget_old(cache)
    shared = shared_key(arguments)
    read, contents = files_read(build), {}
    # As many as the cores this may run on, which under taskset are fewer
    # than the machine has.
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        results = list(
            pool.map(lambda unit: check(unit, entries[unit], build, arguments, shared, cache, read, contents), units)
        )
    known = sum(1 for was_known, _ in results if was_known)
    # A header's warning comes once for every unit that includes it.
    warnings = sorted({line for _, output in results for line in output.splitlines() if WARNING.search(line)})
    if any(output for _, output in results):
        print("\n".join(warnings) if warnings else "".join(output for _, output in results), file=sys.stderr)
        print(f"clang-tidy found the above in the {name} sources", file=sys.stderr)
        return 1
    print(f"{len(units)} units ({len(units) - known} checked, {known} unchanged since they passed)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
