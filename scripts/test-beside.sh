#!/usr/bin/env bash
# The checks of the test command that need only the processor, run beside its
# rings (scripts/test.sh starts this at the lowest priority once both editions
# are built): the sources' layout and clang-tidy over both editions, the unit
# and ui rings under the address and undefined-behaviour sanitizers, the unit
# ring under the thread sanitizer, the fuzz targets for a few seconds each.
# Each step says its verdict; the first that fails ends this with its output.
set -euo pipefail
# Each verdict says when its step ended, counted from the start of this.
ended() { echo "(${SECONDS} s)"; }
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}

LUMORA_BUILD_DIR="$build" LUMORA_WINDOWS_BUILD_DIR="$build-windows" bash "$top/scripts/lint.sh"
echo "lint ended $(ended)"

mkdir -p "$build-sanitize"
LUMORA_BUILD_DIR="$build-sanitize" bash "$top/scripts/build.sh" -DLUMORA_SANITIZE=ON \
  -DLUMORA_BUILD_BENCHMARKS=OFF >"$build-sanitize/build.log" 2>&1 ||
  { cat "$build-sanitize/build.log"; echo "the sanitizers' build failed" >&2; exit 1; }
ctest --test-dir "$build-sanitize" -L '^(unit|ui)$' --output-on-failure --timeout 300 -j "$(nproc)" \
  --output-junit sanitize-junit.xml >"$build-sanitize/ctest.log" 2>&1 ||
  { cat "$build-sanitize/ctest.log"; echo "unit or ui ring failed under the sanitizers" >&2; exit 1; }
echo "unit and ui rings under the sanitizers: $(grep 'tests passed' "$build-sanitize/ctest.log") $(ended)"

# The unit ring's threads (the web probe's worker, the drives' mount lookup)
# under ThreadSanitizer: only the unit tests are built for it.
cmake -S "$top" -B "$build-tsan" -G Ninja -DLUMORA_WERROR=ON -DLUMORA_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build-tsan" --parallel --target lumora_unit_tests lumora_launch_helper >/dev/null
# Each case in a process of its own, as the unit ring runs them: GLib keeps
# the user's folders it first found for the life of a process.
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$build-tsan" -R '^unit\.[A-Z]' --output-on-failure -j "$(nproc)" \
  >"$build-tsan/unit.log" 2>&1 ||
  { tail -n 80 "$build-tsan/unit.log"; echo "unit ring failed under the thread sanitizer" >&2; exit 1; }
echo "unit ring under the thread sanitizer: $(grep 'tests passed' "$build-tsan/unit.log"), no report $(ended)"

LUMORA_BUILD_DIR="$build" bash "$top/scripts/fuzz.sh" 10s
echo "fuzzing ended $(ended)"
