"""Memory and start time of the window and of the companion.

    python3 bench/run_memory_bench.py [--runs 5] [--program PATH] [--cli PATH]   (root; build first)

The window, a bare Qt dialog made from the window's own template, the same
controls, fonts and icon with nothing behind them (bench/bare_table_dialog.cpp),
and the same controls, texts and fonts in plain Qt with none of the program's
code (bench/bare_qt_dialog.cpp; both built beside the program) each start on a
private Xvfb display inside a lab with no devices; the script waits until the window is shown, reads VmRSS from
/proc/PID/status, and takes the median of the runs. It also reads the
window's mappings: which libraries it maps that the bare dialog does not, and
what they hold in memory. The companion's `--help` (it sends nothing) runs
here; its `discover` runs in a lab.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOP / "tests" / "lab"))
import lab as lablib  # noqa: E402
import xdisplay  # noqa: E402

BUILD_DIR = Path(os.environ.get("LUMORA_BUILD_DIR", TOP / "build")).resolve()
WINDOW_TITLE = "Varnel Lumora Utility"
BARE_TITLE = "Bare Table Dialog"
PLAIN_TITLE = "Bare Qt Dialog"
# After the window shows, the first discovery of the lab's one endpoint
# still runs for about a second; the settled figure is read after it.
SETTLE_SECONDS = 2.0
SHOW_TIMEOUT = 20
SHOWN_LIBRARIES = 12
# What the share stack and the desktop services bring, by library name.
GIO_NAMES = ("libgio-", "libgobject-", "libgmodule-", "libgvfs", "libgioremote", "/gio/modules/")
SMB_NAMES = (
    "libsmbclient",
    "samba",
    "libsmbconf",
    "libndr",
    "libtevent",
    "libtalloc",
    "libtdb",
    "libldb",
    "libwbclient",
)


def rss_kb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def rss_by_file(pid):
    """Resident kB of each mapped file, from /proc/PID/smaps."""
    sizes = {}
    current = None
    for line in Path(f"/proc/{pid}/smaps").read_text().splitlines():
        fields = line.split()
        if not fields:
            continue
        if "-" in fields[0] and not fields[0].endswith(":"):
            current = fields[5] if len(fields) > 5 and fields[5].startswith("/") else None
        elif fields[0] == "Rss:" and current is not None:
            sizes[current] = sizes.get(current, 0) + int(fields[1])
    return sizes


def shared_objects(sizes):
    return {path: kb for path, kb in sizes.items() if ".so" in Path(path).name}


def window_visible(display, title):
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
        env=display.env(),
        capture_output=True,
        text=True,
        timeout=10,
    ).stdout.split()
    return bool(found)


def measure_window(lab, display, program, title, home, preload=()):
    """Starts `program` in the lab (with the libraries of `preload` loaded
    first), waits until it is shown; returns (seconds until shown, VmRSS kB
    when shown, VmRSS kB settled, mapped files)."""
    env = display.env()
    env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"), XDG_RUNTIME_DIR=str(home / "run"))
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    command = [str(program)]
    if preload:
        command = ["env", "LD_PRELOAD=" + " ".join(preload)] + command
    started = time.monotonic()
    process = subprocess.Popen(
        lab.host_exec(*command), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    try:
        deadline = started + SHOW_TIMEOUT
        while not window_visible(display, title):
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{program} did not show its window")
            time.sleep(0.005)
        shown = time.monotonic() - started
        at_show = rss_kb(process.pid)
        time.sleep(SETTLE_SECONDS)
        settled = rss_kb(process.pid)
        files = rss_by_file(process.pid)
        return shown, at_show, settled, files
    finally:
        lablib.stop_process(process)


def window_runs(program, title, runs, preload=()):
    results = []
    for _ in range(runs):
        with lablib.Lab(BUILD_DIR) as lab, xdisplay.XDisplay() as display:
            home = lab.workdir / "home"
            (home / "run").mkdir(parents=True)
            os.chmod(home / "run", 0o700)
            results.append(measure_window(lab, display, program, title, home, preload))
    return results


def wall_time(command, env):
    started = time.monotonic()
    subprocess.run(
        command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=60
    )
    return time.monotonic() - started


def writing(pid):
    """Whether the process waits in a write: the full pipe holds it there."""
    try:
        syscall = Path(f"/proc/{pid}/syscall").read_text().split()
        wchan = Path(f"/proc/{pid}/wchan").read_text()
    except OSError:
        return False
    return wchan == "pipe_write" or (syscall and syscall[0] == "1")


def memory_at_output(command, env, timeout=60):
    """Runs `command` with its standard output on a full pipe, so that it
    stops at its first write, when its work is done, and reads its VmHWM and
    VmRSS there. (A peak read from wait4 would include the memory of the
    Python process it was forked from.) Returns (VmHWM kB, VmRSS kB)."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"." * 65536)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=write_end, stderr=subprocess.DEVNULL, env=env)
    os.close(write_end)
    try:
        deadline = time.monotonic() + timeout
        while not writing(process.pid):
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{command} wrote nothing")
            time.sleep(0.001)
        fields = dict(line.split(":", 1) for line in Path(f"/proc/{process.pid}/status").read_text().splitlines())
        return int(fields["VmHWM"].split()[0]), int(fields["VmRSS"].split()[0])
    finally:
        while os.read(read_end, 65536):
            pass
        os.close(read_end)
        process.wait(timeout=timeout)


def loaded_libraries(command, env):
    """Every library the dynamic loader opened for `command`, dlopen included."""
    env = dict(env, LD_DEBUG="libs")
    output = subprocess.run(
        command, stdin=subprocess.DEVNULL, capture_output=True, text=True, env=env, timeout=60
    ).stderr
    return {line.split("calling init:", 1)[1].strip() for line in output.splitlines() if "calling init:" in line}


def median(values):
    return statistics.median(values)


def mb(kb):
    return kb / 1024


def gio_and_keyring_libraries(window_files):
    """libgio and libsecret as the window mapped them, or, when it opened
    neither, as the keyring module would load them."""
    names = ("libgio-2.0.so", "libsecret-1.so")
    mapped = sorted(p for p in window_files if Path(p).name.startswith(names))
    if mapped:
        return mapped
    module = BUILD_DIR / "platform" / "modules" / "lumora-keyring.so"
    listed = subprocess.run(["ldd", str(module)], capture_output=True, text=True, timeout=30).stdout
    found = (line.split("=>", 1)[1].split()[0] for line in listed.splitlines() if "=>" in line)
    return sorted(os.path.realpath(p) for p in found if Path(p).name.startswith(names))


def font_files(files):
    return {path: kb for path, kb in files.items() if "/fonts/" in path}


def report_window(program, runs):
    bare_program = BUILD_DIR / "bench" / "lumora-bare-table-dialog"
    plain_program = BUILD_DIR / "bench" / "lumora-bare-qt-dialog"
    for needed in (bare_program, plain_program):
        if not needed.exists():
            raise SystemExit(f"{needed} is missing: build first (LUMORA_BUILD_DIR={BUILD_DIR})")
    window = window_runs(program, WINDOW_TITLE, runs)
    bare = window_runs(bare_program, BARE_TITLE, runs)
    plain = window_runs(plain_program, PLAIN_TITLE, runs)
    # What loading GIO and the keyring client costs by itself: the bare
    # dialog with the window's copies of them loaded first.
    preload = gio_and_keyring_libraries(window[-1][3])
    bare_gio = window_runs(bare_program, BARE_TITLE, runs, preload) if preload else None
    print(f"window: {program}")
    print(f"{'':32} {'shown ms':>9} {'RSS shown MB':>13} {'RSS settled MB':>15}")
    rows = [("the window", window), ("bare dialog, same template", bare), ("plain Qt dialog, same controls", plain)]
    if bare_gio:
        rows.append(("bare dialog, GIO+libsecret loaded", bare_gio))
    for name, results in rows:
        print(
            f"{name:32} {median([r[0] for r in results]) * 1000:>9.0f} {mb(median([r[1] for r in results])):>13.1f}"
            f" {mb(median([r[2] for r in results])):>15.1f}"
        )
    if bare_gio:
        cost = median([r[2] for r in bare_gio]) - median([r[2] for r in bare])
        print(f"loading GIO and libsecret costs {mb(cost):.1f} MB settled")
    # Per run: the window's run and the yardstick's of the same number.
    for yardstick, results in (("bare dialog", bare), ("plain Qt dialog", plain)):
        for name, field in (("shown", 1), ("settled", 2)):
            ratios = [w[field] / b[field] for w, b in zip(window, results)]
            print(
                f"ratio window / {yardstick}, {name}: median {median(ratios):.3f} (min {min(ratios):.3f}, "
                f"max {max(ratios):.3f}; target <= 1.10)"
            )
    for name, results in (("the window", window), ("plain Qt dialog", plain)):
        fonts = font_files(results[-1][3])
        print(f"font files {name} maps: {len(fonts)}, {sum(fonts.values())} kB resident")
        for path, kb in sorted(fonts.items()):
            print(f"  {kb:>6} kB  {path}")

    window_objects = shared_objects(window[-1][3])
    bare_names = {Path(p).name for p in shared_objects(bare[-1][3])}
    extra = {p: kb for p, kb in window_objects.items() if Path(p).name not in bare_names}
    smb = {p: kb for p, kb in window_objects.items() if any(n in p for n in SMB_NAMES)}
    gio = {p: kb for p, kb in window_objects.items() if any(n in p for n in GIO_NAMES)}
    print(f"libraries the window maps beyond the bare dialog: {len(extra)}, {mb(sum(extra.values())):.1f} MB resident")
    for path, kb in sorted(extra.items(), key=lambda item: -item[1])[:SHOWN_LIBRARIES]:
        print(f"  {kb:>6} kB  {path}")
    if len(extra) > SHOWN_LIBRARIES:
        print(f"  ... and {len(extra) - SHOWN_LIBRARIES} more")
    print(f"the SMB client stack mapped: {len(smb)} libraries, {mb(sum(smb.values())):.1f} MB resident")
    print(
        f"the GIO stack mapped: {len(gio)} libraries, {mb(sum(gio.values())):.1f} MB resident"
        f" ({', '.join(sorted(Path(p).name for p in gio))})"
    )


def report_cli(cli, runs):
    print(f"companion: {cli}")
    env = dict(os.environ)
    count = max(runs, 21)
    times = [wall_time([str(cli), "--help"], env) for _ in range(count)]
    memory = [memory_at_output([str(cli), "--help"], env) for _ in range(runs)]
    help_smb = sorted(p for p in loaded_libraries([str(cli), "--help"], env) if "libsmbclient" in p)
    print(
        f"lumora-cli --help: {median(times) * 1000:.1f} ms (median of {count}), peak RSS "
        f"{mb(median([m[0] for m in memory])):.1f} MB (median of {runs}); opens libsmbclient: "
        f"{'yes' if help_smb else 'no'}"
    )
    with lablib.Lab(BUILD_DIR) as lab, tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config")
        memory = [memory_at_output(lab.host_exec(str(cli), "discover"), env) for _ in range(3)]
        libraries = loaded_libraries(lab.host_exec(str(cli), "discover"), env)
    print(
        f"lumora-cli discover (no devices): peak RSS {mb(median([m[0] for m in memory])):.1f} MB (median of 3); "
        f"opens libsmbclient: {'yes' if any('libsmbclient' in p for p in libraries) else 'no'}, "
        f"libgio: {'yes' if any('libgio-' in p for p in libraries) else 'no'}"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", type=Path, default=BUILD_DIR / "ui" / "qt" / "lumora")
    parser.add_argument("--cli", type=Path, default=BUILD_DIR / "tools" / "cli" / "lumora-cli")
    parser.add_argument("--only", choices=("window", "cli"))
    args = parser.parse_args()
    if not lablib.is_root():
        print("the benchmarks run in a lab and need root", file=sys.stderr)
        return 1
    if args.only != "cli":
        report_window(args.program.resolve(), args.runs)
    if args.only != "window":
        report_cli(args.cli.resolve(), args.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
