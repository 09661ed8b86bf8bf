#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test ring: all of them on
# the normal build, the unit and ui rings again under the address and
# undefined-behaviour sanitizers, the unit ring once under the thread
# sanitizer, the fuzz targets for a few seconds each, and the Windows
# edition's unit ring through wine; before the rings, the sources' layout and
# clang-tidy over both editions.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh" test

LUMORA_BUILD_DIR="$build-sanitize" bash "$top/scripts/build.sh" -DLUMORA_SANITIZE=ON \
  -DLUMORA_BUILD_BENCHMARKS=OFF
ctest --test-dir "$build-sanitize" -L '^(unit|ui)$' --output-on-failure --timeout 300 -j "$(nproc)" \
  --output-junit sanitize-junit.xml >"$build-sanitize/ctest.log" 2>&1 ||
  { cat "$build-sanitize/ctest.log"; echo "unit or ui ring failed under the sanitizers" >&2; exit 1; }
echo "unit and ui rings under the sanitizers: $(grep 'tests passed' "$build-sanitize/ctest.log")"

# The unit ring's threads (the web probe's worker, the drives' mount lookup)
# under ThreadSanitizer: only the unit tests are built for it.
cmake -S "$top" -B "$build-tsan" -G Ninja -DLUMORA_WERROR=ON -DLUMORA_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build-tsan" --parallel --target lumora_unit_tests lumora_launch_helper >/dev/null
TSAN_OPTIONS=halt_on_error=1 "$build-tsan/tests/unit/lumora_unit_tests" >"$build-tsan/unit.log" 2>&1 ||
  { tail -n 60 "$build-tsan/unit.log"; echo "unit ring failed under the thread sanitizer" >&2; exit 1; }
echo "unit ring under the thread sanitizer: $(grep -o '[0-9]* tests from [0-9]* test suites ran' "$build-tsan/unit.log"), no report"

LUMORA_BUILD_DIR="$build" bash "$top/scripts/fuzz.sh" 10s

# The Windows edition: cross-built, and its unit ring run through wine in an
# empty network namespace of its own.
LUMORA_BUILD_DIR="$build-windows" bash "$top/scripts/build.sh" --windows
# No test is run twice here: a process wine failed to start at all gets its
# one more start from the tests' launcher (tests/win32/wine_test_launcher.sh).
LUMORA_BUILD_DIR="$build-windows" bash "$top/scripts/test-windows.sh" --timeout 300 -j "$(nproc)" \
  >"$build-windows/ctest.log" 2>&1 ||
  { cat "$build-windows/ctest.log"; echo "unit ring failed under wine" >&2; exit 1; }
echo "Windows unit ring under wine: $(grep 'tests passed' "$build-windows/ctest.log")"

bash "$top/scripts/build.sh"
# The house layout and clang-tidy over both editions' sources, beside the
# rings at the lowest priority: the lab ring mostly waits on its devices and
# servers, and the lint takes the time it leaves.
# Its own process group, so that a failed ring ends every clang-tidy it runs.
setsid nice -n 19 env LUMORA_BUILD_DIR="$build" LUMORA_WINDOWS_BUILD_DIR="$build-windows" \
  bash "$top/scripts/lint.sh" >"$build/lint.log" 2>&1 &
lint=$!
trap 'kill -- -"$lint" 2>/dev/null || true' EXIT
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
wait "$lint" || { cat "$build/lint.log"; echo "the sources' layout or lint check failed" >&2; exit 1; }
trap - EXIT
cat "$build/lint.log"
