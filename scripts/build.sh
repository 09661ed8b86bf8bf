#!/usr/bin/env bash
# Configures and builds into build/ (or $LUMORA_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DLUMORA_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel
