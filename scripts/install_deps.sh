#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
#   install_deps.sh           everything (build, play, test, benchmark, fuzz)
#   install_deps.sh package   only what building the Debian package needs
set -euo pipefail
build=(build-essential cmake ninja-build pkg-config ccache libsdl2-dev libpng-dev zlib1g-dev
  libfreetype-dev libgl-dev libopenal-dev dpkg-dev file)
case "${1:-all}" in
  package) packages=("${build[@]}") ;;
  all)
    packages=("${build[@]}" libgl1-mesa-dri libopenal1 libgtest-dev libbenchmark-dev xvfb xauth x11-utils
      clang libclang-rt-14-dev python3 python3-pil desktop-file-utils appstream lintian weston) ;;
  *) echo "usage: $0 [package]" >&2; exit 2 ;;
esac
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
