#!/usr/bin/env bash
# Sets everything up, builds the normal and the sanitizer build, and runs every
# test of both, then the fuzz targets briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each phase says how long it took, so that the log shows where the time goes.
phase_start=$SECONDS
phase() { echo "== test.sh: $1 took $((SECONDS - phase_start)) s (total $SECONDS s)"; phase_start=$SECONDS; }
"$root/scripts/setup.sh"
phase "setup"
jobs=$(nproc)
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase "normal build"
(cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 300)
phase "normal tests"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_BENCH=OFF
phase "sanitizer build"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" --timeout 600)
phase "sanitizer tests"
if [ -d "$root/fuzz" ]; then
  TARGETS=$(for f in "$root"/fuzz/*.cpp; do n=$(basename "$f" .cpp); printf 'fuzz_%s ' "$n"; done) \
  "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_FUZZ=ON \
    -DTARVIK_TESTS=OFF -DTARVIK_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  phase "fuzz build"
  # The small formats (settings files, input scripts, wave and MIDI headers)
  # need less time than the bitmap, record and stage readers.
  "$root/scripts/fuzz.sh" "$root/build-fuzz" 20 wave=10 smf=10 inputscript=10 settings=10
  phase "fuzzing"
fi
echo "All tests passed."
