#!/usr/bin/env bash
# Runs the Windows build's tests (build-windows/, or $LUMORA_BUILD_DIR) through
# wine, inside an empty network namespace of their own: the wineserver makes
# every socket, so it too must start where nothing can leave. A fresh wine
# prefix (under $LUMORA_WINE_ROOT, else $TMPDIR or /tmp) serves the run and is
# removed after it. Arguments go to ctest. The setup program's install and
# uninstall are checked after the ring (test-windows-installer.sh). Root only.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build-windows}

if [[ ${LUMORA_EMPTY_NETNS:-} != 1 ]]; then
  exec unshare --net env LUMORA_EMPTY_NETNS=1 bash "$0" "$@"
fi
if ip -o link show | grep -qv ': lo:'; then
  echo "test-windows: this network namespace has interfaces; refusing to start wine" >&2
  exit 1
fi

prefix=$(mktemp -d "${LUMORA_WINE_ROOT:-${TMPDIR:-/tmp}}/wine-lumora.XXXXXX")
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No mono or gecko prompts, and no menu entries written into the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# wine's service processes hold the standard streams they inherit: started
# detached first, they keep no test's output open after it ends.
ip link set lo up
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot -i </dev/null >/dev/null 2>&1 || true # a 32-bit helper is missing; harmless
# The window's tests make real windows and need no display: wine's null
# driver, taken up when the session starts again.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?
# The setup program, in the same session once the unit ring is done.
bash "$top/scripts/test-windows-installer.sh" "$build" || status=1
exit $status
