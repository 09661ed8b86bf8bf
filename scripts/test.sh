#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test ring.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
