#!/usr/bin/env bash
# Plays every default stage again with its input script (tests/plays/*.input)
# and keeps the state at the end as its expected play (STAGE.expected.json),
# after a change to play that was meant. Builds the program and the default
# game first. Usage: scripts/update-plays.sh [BUILD_DIR] (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
TARGETS="tarvik default_game" "$root/scripts/build.sh" "$build"
for script in "$root"/tests/plays/*.input; do
  python3 "$root/tests/plays/check_play.py" --update "$build/src/tarvik" "$build/default/game" "$script"
done
echo "Look at the differences with: git diff tests/plays"
