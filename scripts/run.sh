#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program.
#   bash scripts/run.sh [COMMAND ...]        lumora-cli on this computer's networks
#                                            (default: discover)
#   bash scripts/run.sh --lab [-- COMMAND]   the same inside a lab of network
#                                            namespaces with simulated devices
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
if [[ ${1:-} == --lab ]]; then
  shift
  exec python3 "$top/tests/lab/lab_session.py" "$@"
fi
(($#)) || set -- discover
exec "$build/tools/cli/lumora-cli" "$@"
