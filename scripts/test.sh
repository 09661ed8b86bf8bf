#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test ring: all of them on
# the normal build, the Windows edition's unit ring through wine, and beside
# them (scripts/test-beside.sh, at the lowest priority) the sources' layout
# and clang-tidy over both editions, the unit and ui rings again under the
# address and undefined-behaviour sanitizers, the unit ring once under the
# thread sanitizer, and the fuzz targets for a few seconds each. The lab ring
# mostly waits on its devices, servers and windows; the work beside it takes
# the time it leaves. A failing step fails the command with its own output.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh" test

# The two editions the rings and the lint read.
bash "$top/scripts/build.sh"
LUMORA_BUILD_DIR="$build-windows" bash "$top/scripts/build.sh" --windows
echo "both editions built: ${SECONDS} s from the start"

# Its own process group, so that a failed ring ends everything it runs.
setsid nice -n 19 env LUMORA_BUILD_DIR="$build" bash "$top/scripts/test-beside.sh" >"$build/beside.log" 2>&1 &
beside=$!
trap 'kill -- -"$beside" 2>/dev/null || true' EXIT

# No test is run twice here: a process wine failed to start at all gets its
# one more start from the tests' launcher (tests/win32/wine_test_launcher.sh).
LUMORA_BUILD_DIR="$build-windows" bash "$top/scripts/test-windows.sh" --timeout 300 -j "$(nproc)" \
  >"$build-windows/ctest.log" 2>&1 ||
  { cat "$build-windows/ctest.log"; echo "unit ring failed under wine" >&2; exit 1; }
echo "Windows unit ring under wine: $(grep 'tests passed' "$build-windows/ctest.log"), ${SECONDS} s from the start"

# Twice as many at once as there are cores: the lab's tests mostly wait.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$((2 * $(nproc)))"
echo "the rings of the normal build ended ${SECONDS} s from the start"
wait "$beside" || { cat "$build/beside.log"; echo "a check beside the rings failed" >&2; exit 1; }
trap - EXIT
cat "$build/beside.log"
echo "everything passed in ${SECONDS} s"
