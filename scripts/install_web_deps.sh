#!/usr/bin/env bash
# Installs what the browser build and its test need: Debian's emscripten and
# chromium, Debian's source entries, and the C libraries the game links
# (SDL2, FreeType, libpng, zlib), built once from Debian's sources with
# emscripten into build-web/deps and reused afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build-web/deps"
prefix="$deps/prefix"
jobs=${JOBS:-2}

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

packages=(emscripten chromium zip cmake make dpkg-dev nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with a node that is not Debian's; a working npm is enough.
if command -v npm >/dev/null && command -v node >/dev/null; then
  missing=("${missing[@]/npm/}"); missing=("${missing[@]/nodejs/}")
fi
need_update=0
# Debian's source packages need a deb-src entry beside the binary one.
sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
  $sudo_cmd sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  need_update=1
elif [ ! -f "$sources" ] && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo_cmd tee -a /etc/apt/sources.list >/dev/null
  need_update=1
fi
wanted=()
for p in "${missing[@]}"; do [ -n "$p" ] && wanted+=("$p"); done
[ ${#wanted[@]} -gt 0 ] && need_update=1
[ "$need_update" -eq 1 ] && $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
if [ ${#wanted[@]} -gt 0 ]; then
  echo "Installing: ${wanted[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${wanted[@]}"
fi

# Debian's emscripten finds its node modules (acorn) only there.
export NODE_PATH=/usr/share/nodejs
# Its cache lives in /usr/share and is frozen; the system libraries it ships
# prebuilt (libGL, libal) are all we take from it.
export EM_CACHE=${EM_CACHE:-$deps/em-cache}
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$deps"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
fi

mkdir -p "$deps/src" "$prefix"
fetch_source() { # package, directory glob
  local pkg=$1 pattern=$2
  local dir
  dir=$(ls -d "$deps/src/"$pattern 2>/dev/null | head -n1 || true)
  if [ -z "$dir" ]; then
    # The security archive may not carry the sources of its updates; the
    # release's own sources are the fallback.
    (cd "$deps/src" && { apt-get source -qq "$pkg" >/dev/null 2>&1 ||
      apt-get source -qq "$pkg/bookworm" >/dev/null; })
    dir=$(ls -d "$deps/src/"$pattern | head -n1)
  fi
  echo "$dir"
}

build_cmake() { # name, source dir, cmake options...
  local name=$1 src=$2; shift 2
  [ -f "$deps/$name.done" ] && return 0
  echo "Building $name for the browser"
  rm -rf "$deps/build-$name"
  emcmake cmake -S "$src" -B "$deps/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$deps/build-$name.log" 2>&1
  cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1
  cmake --install "$deps/build-$name" >>"$deps/build-$name.log" 2>&1
  touch "$deps/$name.done"
}

# Debian's zlib sources leave out the files its CMake build lists for
# Windows, so zlib builds with its own configure script.
if [ ! -f "$deps/zlib.done" ]; then
  echo "Building zlib for the browser"
  src=$(fetch_source zlib 'zlib-[0-9]*')
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$deps/build-zlib.log" 2>&1
  touch "$deps/zlib.done"
fi
build_cmake libpng "$(fetch_source libpng1.6 'libpng1.6-[0-9]*')" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build_cmake freetype "$(fetch_source freetype 'freetype-[0-9]*')" \
  -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build_cmake sdl2 "$(fetch_source libsdl2 'libsdl2-[0-9]*')" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# The browser test drives Debian's chromium through puppeteer-core.
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
