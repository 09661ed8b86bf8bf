#!/usr/bin/env bash
# Runs one Qt test program where Qt's accessibility is switched on as a
# screen reader switches it on: on a private X display, in a private login
# bus with the accessibility bus started on it. Only then does a widget send
# its accessibility events at all (under the offscreen platform it sends
# none). Nothing of the session outlives the program.
set -u
for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null; then
    echo "on-accessibility-bus: $tool is missing; skipped" >&2
    exit 77
  fi
done
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# shellcheck disable=SC2016 # expanded by the inner shell
exec xvfb-run -a -s "-nolisten tcp" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LUMORA_ACCESSIBILITY_BUS=1 "$@"
  status=$?
  kill "$launcher" 2>/dev/null
  wait "$launcher" 2>/dev/null
  exit "$status"' bash "$@"
