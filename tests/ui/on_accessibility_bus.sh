#!/usr/bin/env bash
# Runs one Qt test program where Qt's accessibility is switched on as a
# screen reader switches it on: on a private X display, in a private login
# bus with the accessibility bus started on it. Only then does a widget send
# its accessibility events at all (under the offscreen platform it sends
# none). Nothing of the session outlives the program.
#
# On a busy machine the program now and then finds its new display gone
# before it has run a test ("could not connect to display"; why is not yet
# known): only that gets one more start, on a display of its own; a program
# that ran any test stands as it ran.
set -u
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null; then
    echo "on-accessibility-bus: $tool is missing; skipped" >&2
    exit 77
  fi
done
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
server=
stop_server() {
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  server=
}
trap 'stop_server; rm -rf "$runtime"' EXIT

# One start at a time on this machine, as the lab's displays start
# (tests/lab/xdisplay.py): a server that tries a number another holds takes
# that one's socket file with it. The lock is not the server's to keep.
start_display() {
  local lock candidate
  exec {lock}>>/tmp/.lumora-xdisplay-start.lock
  flock "$lock"
  number=
  for candidate in $(seq 90 139); do
    [[ -e /tmp/.X11-unix/X$candidate || -e /tmp/.X$candidate-lock ]] && continue
    # It says its number once it answers.
    Xvfb ":$candidate" -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$runtime/display" {lock}>&- \
      </dev/null >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do
      [[ -s $runtime/display ]] && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    if [[ $(head -n 1 "$runtime/display") == "$candidate" ]]; then
      number=$candidate
      break
    fi
    stop_server
  done
  exec {lock}>&-
  [[ -n $number ]]
}

# The program in its session on the display; its standard error kept in
# $runtime/stderr as well.
run_program() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  DISPLAY=:$number dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LUMORA_ACCESSIBILITY_BUS=1 "$@"
    status=$?
    kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    exit "$status"' bash "$@" 2>"$runtime/stderr"
  local status=$?
  cat "$runtime/stderr" >&2
  return "$status"
}

for start in 1 2; do
  if ! start_display; then
    echo "on-accessibility-bus: no X display could be started" >&2
    exit 1
  fi
  run_program "$@"
  status=$?
  if [[ $status -eq 0 ]] || ! grep -q "could not connect to display" "$runtime/stderr"; then
    exit "$status"
  fi
  echo "on-accessibility-bus: the program did not reach display :$number (start $start; sockets:" \
    "$(ls /tmp/.X11-unix 2>/dev/null | tr '\n' ' '))" >&2
  stop_server
done
exit "$status"
