#!/usr/bin/env bash
# Sets everything up, builds, and runs the default game: in a window when a
# display exists, otherwise headless for a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
TARGETS="tarvik default_game" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
game="$root/build/game"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/src/tarvik" --game-dir "$game" "$@"
fi
echo "No display found: running the default game headless for 5 seconds (see $game/Report_Game.txt)."
exec "$root/build/src/tarvik" --game-dir "$game" --headless --frames 300 "$@"
