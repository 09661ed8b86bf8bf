#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into $LUMORA_BUILD_DIR-fuzz (build-fuzz/)
# and runs each for MINUTES minutes, or for N seconds when given as "Ns". The
# corpus of each target stays in that folder and grows from run to run; an
# input that finds a fault is kept in its artifacts/ folder.
#
#   bash scripts/fuzz.sh 30      a campaign of half an hour per target
#   bash scripts/fuzz.sh 10s     what the test command runs
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}-fuzz

# libFuzzer reads a total time of 0 as no limit: at least one second or minute.
arg=${1:-}
if [[ ! $arg =~ ^[1-9][0-9]*s?$ ]]; then
  echo "usage: $0 MINUTES | SECONDSs" >&2
  exit 2
fi
if [[ $arg == *s ]]; then seconds=${arg%s}; else seconds=$((arg * 60)); fi

bash "$top/scripts/install-deps.sh"
# The fuzz targets and what they link, not the whole tree again.
CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DLUMORA_WERROR=ON -DLUMORA_FUZZ=ON >/dev/null
cmake --build "$build" --parallel --target reply_intake_fuzz request_handling_fuzz

# Undefined behaviour ends the run like a memory fault does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/artifacts"
fuzz() {
  local target=$1 max_len=$2
  local corpus="$build/corpus/$target" log="$build/$target.log"
  mkdir -p "$corpus"
  "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="$build/artifacts/$target-" "$corpus" >"$log" 2>&1 ||
    { tail -n 40 "$log"; echo "fuzz target $target failed; its input is in $build/artifacts/" >&2; return 1; }
  echo "fuzzing $target for ${seconds}s: $(grep -o 'Done [0-9]* runs' "$log"), corpus of $(find "$corpus" -type f | wc -l) inputs, no fault"
}

# Both targets at once, each on a core of its own; each says its own verdict.
# Reply inputs carry several datagrams of up to 4200 bytes each.
fuzz reply_intake 12000 >"$build/reply_intake.verdict" 2>&1 &
replies=$!
status=0
fuzz request_handling 4200 || status=1
wait "$replies" || status=1
cat "$build/reply_intake.verdict"
exit $status
