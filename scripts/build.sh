#!/usr/bin/env bash
# Configures and builds into build/ (or $LUMORA_BUILD_DIR).
# With --windows first: the Windows programs that need no Qt, cross-built
# with MinGW-w64 into build-windows/ (or $LUMORA_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --windows ]]; then
  shift
  build=${LUMORA_BUILD_DIR:-$top/build-windows}
  set -- -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DLUMORA_BUILD_BENCHMARKS=OFF "$@"
else
  build=${LUMORA_BUILD_DIR:-$top/build}
fi
cmake -S "$top" -B "$build" -G Ninja -DLUMORA_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel
