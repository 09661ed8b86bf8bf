#!/usr/bin/env bash
# Runs one test program (or its listing) through wine. Under load wine now
# and then fails to start a process at all: a failing status and not a byte
# of output. Only that gets one more start; a program that said anything
# stands as it ran, so a test that fails for itself is never run twice.
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for start in 1 2; do
  /usr/bin/wine "$@" >"$out" 2>"$err"
  status=$?
  if [[ $status -eq 0 || -s $out || -s $err ]]; then break; fi
  if [[ $start -eq 1 ]]; then echo "wine-test-launcher: wine started nothing (status $status); once more" >&2; fi
done
cat "$out"
cat "$err" >&2
exit "$status"
