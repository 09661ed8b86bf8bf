#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test ring: all of them on
# the normal build, the unit ring again under the address and
# undefined-behaviour sanitizers, and the fuzz targets for a few seconds each.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh" test

LUMORA_BUILD_DIR="$build-sanitize" bash "$top/scripts/build.sh" -DLUMORA_SANITIZE=ON \
  -DLUMORA_BUILD_BENCHMARKS=OFF
ctest --test-dir "$build-sanitize" -L unit --output-on-failure --timeout 300 -j "$(nproc)" \
  --output-junit sanitize-junit.xml >"$build-sanitize/ctest.log" 2>&1 ||
  { cat "$build-sanitize/ctest.log"; echo "unit ring failed under the sanitizers" >&2; exit 1; }
echo "unit ring under the sanitizers: $(grep 'tests passed' "$build-sanitize/ctest.log")"

CXX=clang++ LUMORA_BUILD_DIR="$build-fuzz" bash "$top/scripts/build.sh" -DLUMORA_FUZZ=ON
for target in reply_intake request_handling; do
  corpus="$build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  "$build-fuzz/tests/fuzz/${target}_fuzz" -max_total_time=10 -max_len=4200 "$corpus" \
    >"$build-fuzz/$target.log" 2>&1 ||
    { tail -n 40 "$build-fuzz/$target.log"; echo "fuzz target $target failed" >&2; exit 1; }
  echo "fuzzing $target: $(grep -o 'Done [0-9]* runs' "$build-fuzz/$target.log"), no fault"
done

bash "$top/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
