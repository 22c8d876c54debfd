#!/usr/bin/env bash
# Long fuzzing, apart from the test command: builds the fuzz targets (clang,
# libFuzzer) and runs each over its corpus in fuzz/corpus/NAME for SECONDS
# (default 600), then prints the executions each target ran.
#   scripts/fuzz-long.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build=${2:-$root/build-fuzz}
TARGETS=$(for f in "$root"/fuzz/*.cpp; do n=$(basename "$f" .cpp); printf 'fuzz_%s ' "$n"; done) \
  "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_FUZZ=ON \
  -DTARVIK_TESTS=OFF -DTARVIK_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
declare -a summary=()
failed=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  status=clean
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      "$work" >"$work.log" 2>&1; then
    tail -n 40 "$work.log"
    status=FAILED
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log" | tail -n 1)
  summary+=("$(printf '%-20s %12s executions  %s' "$name" "${runs:-?}" "$status")")
  rm -rf "$work" "$work.log"
done
printf '%s\n' "${summary[@]}"
exit "$failed"
