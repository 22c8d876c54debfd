#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds each, over its
# corpus in fuzz/corpus/NAME: scripts/fuzz.sh BUILD_DIR SECONDS [NAME=SECONDS...]
# (a NAME=SECONDS gives that target its own time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-20}
declare -A own=()
for arg in "${@:3}"; do own[${arg%%=*}]=${arg#*=}; done
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  time=${own[${name#fuzz_}]:-$seconds}
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${time}s"
  "$bin" -max_total_time="$time" -rss_limit_mb=2048 -max_len=65536 "$work" >"$work.log" 2>&1 || {
    tail -n 40 "$work.log"; echo "fuzz target $name failed"; exit 1; }
  rm -rf "$work" "$work.log"
done
