#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program.
#   bash scripts/run.sh                       the window, on this computer's networks
#   bash scripts/run.sh --lab [-- COMMAND]    the window (or COMMAND) inside a lab of
#                                             network namespaces with simulated devices
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
if [[ ${1:-} == --lab ]]; then
  shift
  exec python3 "$top/tests/lab/lab_session.py" "$@"
fi
exec "$build/ui/qt/lumora" "$@"
