#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root), only when missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang python3
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libfluidsynth-dev timgm6mb-soundfont libvorbis-dev libpng-dev
  nlohmann-json3-dev libcli11-dev libgtest-dev libbenchmark-dev
  libavcodec-dev libavformat-dev libswscale-dev libswresample-dev ffmpeg
  xvfb xauth xdotool x11-apps openbox sox
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
