#!/usr/bin/env bash
# Plays the whole default game in a window under Xvfb: xdotool types the keys
# of the title and the world map, each stage is played by its kept input
# script, and screenshots of the title, the map, every stage and its results
# are kept. Ends with an error unless the game reached the last stage's clear.
# Usage: scripts/playthrough.sh [BUILD_DIR [OUT_DIR]]
#   (default: build, and BUILD_DIR/playthrough); --no-build first skips the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_first=1
if [ "${1:-}" = --no-build ]; then
  build_first=0
  shift
fi
build=$(realpath -m "${1:-$root/build}")
out=$(realpath -m "${2:-$build/playthrough}")
if [ "$build_first" = 1 ]; then
  TARGETS="tarvik default_game" "$root/scripts/build.sh" "$build"
fi
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "playthrough: $tool is missing (scripts/setup.sh installs it)" >&2; exit 77; }
done
# SDL's X11 back end leaves a few allocations of its system libraries behind
# at exit; a sanitizer build must not fail on those.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Inside the display: a window manager when there is one, then the game.
inner='
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 0.5; fi
  status=0
  python3 "$0" "$1" "$2" "$3" "$4" || status=$?
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  exit $status'
xvfb-run -a -s "-screen 0 1024x768x24" /bin/bash -c "$inner" "$root/tests/plays/playthrough.py" \
  "$build/src/tarvik" "$build/default/game" "$root/tests/plays" "$out"
