#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program. Run it as yourself:
# only installing packages and building the lab need root, and for those it
# asks sudo.
#   bash scripts/run.sh --lab [-- COMMAND]    the window (or COMMAND) inside a lab of
#                                             network namespaces with simulated devices
#   bash scripts/run.sh                       the window, on this computer's networks
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "this step needs root: $*" >&2
    exit 1
  fi
}

bash "$top/scripts/install-deps.sh" build 2>/dev/null || as_root bash "$top/scripts/install-deps.sh" build
bash "$top/scripts/build.sh"
if [[ ${1:-} == --lab ]]; then
  shift
  bash "$top/scripts/install-deps.sh" lab 2>/dev/null || as_root bash "$top/scripts/install-deps.sh" lab
  # The lab's namespaces need root; the window shows on your display.
  as_root env LUMORA_BUILD_DIR="$build" DISPLAY="${DISPLAY:-}" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
    python3 "$top/tests/lab/lab_session.py" "$@"
  exit
fi
exec "$build/ui/qt/lumora" "$@"
