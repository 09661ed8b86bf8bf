#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test ring: all of them on
# the normal build, the unit and ui rings again under the address and
# undefined-behaviour sanitizers, and the fuzz targets for a few seconds each.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh"

LUMORA_BUILD_DIR="$build-sanitize" bash "$top/scripts/build.sh" -DLUMORA_SANITIZE=ON \
  -DLUMORA_BUILD_BENCHMARKS=OFF
ctest --test-dir "$build-sanitize" -L '^(unit|ui)$' --output-on-failure --timeout 300 -j "$(nproc)" \
  --output-junit sanitize-junit.xml >"$build-sanitize/ctest.log" 2>&1 ||
  { cat "$build-sanitize/ctest.log"; echo "unit or ui ring failed under the sanitizers" >&2; exit 1; }
echo "unit and ui rings under the sanitizers: $(grep 'tests passed' "$build-sanitize/ctest.log")"

LUMORA_BUILD_DIR="$build" bash "$top/scripts/fuzz.sh" 10s

bash "$top/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
