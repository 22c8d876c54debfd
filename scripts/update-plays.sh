#!/usr/bin/env bash
# Plays every default stage again with its input script (tests/plays/*.input)
# and keeps the state at the end as its expected play (STAGE.expected.json),
# after a change to play that was meant, and joins them again into the
# whole game's script (tests/plays/WholeGame.input), and takes the screenshots of
# docs/screenshots from it. Builds the program and the default game first. Usage: scripts/update-plays.sh [BUILD_DIR] (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
TARGETS="tarvik default_game" "$root/scripts/build.sh" "$build"
for script in "$root"/tests/plays/*.input; do
  [ "$(basename "$script")" = WholeGame.input ] && continue
  python3 "$root/tests/plays/check_play.py" --update "$build/src/tarvik" "$build/default/game" "$script"
done
# The whole game joins the stage scripts: join them again.
python3 "$root/tests/plays/whole_game.py" make "$build/src/tarvik" "$build/default/game" "$root/tests/plays"
# The documentation's screenshots are taken from the whole game's play.
python3 "$root/scripts/screenshots.py" "$build" "$root/docs/screenshots"
echo "Look at the differences with: git diff tests/plays docs/screenshots"
