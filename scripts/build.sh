#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# TARGETS (space separated) limits the build to those targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tarvik-ccache}
# Paths relative to the checkout, so that several checkouts share cache entries.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# Debug information names the build folder; without this, ccache keys every
# object by that folder and a second checkout or build folder misses them all.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
fi
# shellcheck disable=SC2086
cmake --build "$dir" ${TARGETS:+--target $TARGETS} -- -j"$(nproc)"
