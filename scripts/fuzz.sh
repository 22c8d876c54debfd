#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds each, over its
# corpus in fuzz/corpus/NAME: scripts/fuzz.sh BUILD_DIR SECONDS [NAME=SECONDS...]
# (a NAME=SECONDS gives that target its own time). The targets run side by
# side, one per core; the first that fails stops the run with its log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-20}
declare -A own=()
for arg in "${@:3}"; do own[${arg%%=*}]=${arg#*=}; done
slots=${FUZZ_JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$logs"' EXIT

fuzz_one() {
  local bin=$1 name time corpus work
  name=$(basename "$bin")
  time=${own[${name#fuzz_}]:-$seconds}
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work="$logs/$name"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${time}s"
  if ! "$bin" -max_total_time="$time" -rss_limit_mb=2048 -max_len=65536 "$work" >"$work.log" 2>&1; then
    tail -n 40 "$work.log"
    echo "fuzz target $name failed"
    return 1
  fi
}

running=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  if ((running >= slots)); then
    wait -n || exit 1
    running=$((running - 1))
  fi
  fuzz_one "$bin" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || exit 1
  running=$((running - 1))
done
