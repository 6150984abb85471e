#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config ccache libsdl2-dev libpng-dev zlib1g-dev
  libfreetype-dev libgl-dev libgl1-mesa-dri libopenal-dev libopenal1 libgtest-dev
  libbenchmark-dev xvfb xauth clang libclang-rt-14-dev python3 python3-pil
  desktop-file-utils appstream weston)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
