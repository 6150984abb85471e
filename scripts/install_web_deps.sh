#!/usr/bin/env bash
# Installs what the browser build and its test need: Debian's emscripten and
# chromium, Debian's source entries, and the C libraries the game links
# (SDL2, FreeType, libpng, zlib), built once from Debian's sources with
# emscripten into build-web/deps and reused afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${ZANKU_WEB_DEPS:-$root/build-web/deps}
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

# Each library is compiled straight from its sources with a fixed
# configuration: running their configure scripts under emscripten (hundreds of
# checks, each a full emcc start) took most of the half hour a cold build used
# to cost. Only the parts the game calls are built.
build_lib() { # name, compile flags..., --, sources...
  local name=$1; shift
  local flags=()
  while [ "$1" != -- ]; do flags+=("$1"); shift; done; shift
  echo "Building $name for the browser"
  local out="$deps/build-$name"
  rm -rf "$out"; mkdir -p "$out" "$prefix/lib"
  # Objects are named after their sources in one folder: names must not clash.
  local clash
  clash=$(printf '%s\n' "$@" | xargs -n1 basename | sort | uniq -d)
  [ -z "$clash" ] || { echo "build $name: sources share a name: $clash" >&2; exit 1; }
  if ! (cd "$out" && printf '%s\n' "$@" |
      xargs -P "$jobs" -n 8 emcc -c -O2 -DNDEBUG -w "${flags[@]}") >"$out.log" 2>&1; then
    echo "build $name failed; see $out.log" >&2; tail -n 20 "$out.log" >&2; exit 1
  fi
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
  touch "$deps/$name.built"
}

built() { [ -f "$deps/$1.built" ]; }

if ! built z; then
  src=$(fetch_source zlib 'zlib-[0-9]*')
  mkdir -p "$prefix/include"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  build_lib z -- "$src"/{adler32,compress,crc32,deflate,inffast,inflate,inftrees,trees,uncompr,zutil}.c
fi

if ! built png16; then
  src=$(fetch_source libpng1.6 'libpng1.6-[0-9]*')
  cp "$src/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
  cp "$src/png.h" "$src/pngconf.h" "$prefix/include/"
  build_lib png16 -I"$prefix/include" -- \
    "$src"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans}.c \
    "$src"/{pngwio,pngwrite,pngwtran,pngwutil}.c
fi

# FreeType: the TrueType and CFF drivers our fonts need, the auto-hinter and
# the anti-aliasing rasteriser; no bitmap, Type 1 or SVG font formats.
if ! built freetype; then
  src=$(fetch_source freetype 'freetype-[0-9]*')
  mkdir -p "$prefix/include/freetype2" "$deps/ftconfig"
  cp -r "$src/include/." "$prefix/include/freetype2/"
  cat >"$deps/ftconfig/zanku_ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  build_lib freetype -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_SYSTEM_ZLIB \
    "-DFT_CONFIG_MODULES_H=<zanku_ftmodule.h>" -I"$deps/ftconfig" -I"$src/include" -I"$prefix/include" -- \
    "$src"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbitmap,ftglyph,ftmm}.c \
    "$src"/src/{autofit/autofit,truetype/truetype,cff/cff,psaux/psaux,pshinter/pshinter}.c \
    "$src"/src/{psnames/psnames,sfnt/sfnt,smooth/smooth,gzip/ftgzip}.c
fi

# SDL: the browser's video, events, keyboard and pads (virtual pads for
# scripts), Web Audio, timers; no SDL renderer, haptics, power or loading.
if ! built SDL2; then
  src=$(fetch_source libsdl2 'libsdl2-[0-9]*')
  mkdir -p "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  cat >"$prefix/include/SDL2/SDL_config.h" <<'CONFIG'
/* SDL as the browser build of the game uses it. */
#ifndef SDL_config_h_
#define SDL_config_h_
#include "SDL_config_emscripten.h"
#undef SDL_AUDIO_DRIVER_DISK
#undef SDL_VIDEO_RENDER_OGL_ES2
#define SDL_RENDER_DISABLED 1
#undef SDL_POWER_EMSCRIPTEN
#define SDL_POWER_DISABLED 1
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#define SDL_JOYSTICK_VIRTUAL 1
#endif
CONFIG
  s="$src/src"
  build_lib SDL2 -I"$prefix/include/SDL2" -- \
    "$s"/SDL{,_assert,_dataqueue,_error,_guid,_hints,_list,_log,_utils}.c \
    "$s"/atomic/*.c "$s"/cpuinfo/*.c "$s"/dynapi/*.c "$s"/events/*.c "$s"/file/*.c \
    "$s"/audio/*.c "$s"/audio/emscripten/*.c "$s"/audio/dummy/*.c \
    "$s"/filesystem/emscripten/*.c "$s"/haptic/SDL_haptic.c "$s"/haptic/dummy/*.c \
    "$s"/hidapi/SDL_hidapi.c "$s"/joystick/*.c "$s"/joystick/emscripten/*.c "$s"/joystick/virtual/*.c \
    "$s"/loadso/dummy/*.c "$s"/locale/*.c "$s"/locale/emscripten/*.c "$s"/misc/*.c "$s"/misc/emscripten/*.c \
    "$s"/power/SDL_power.c "$s"/render/SDL_render.c "$s"/render/SDL_yuv_sw.c \
    "$s"/sensor/*.c "$s"/sensor/dummy/*.c "$s"/stdlib/*.c "$s"/libm/*.c \
    "$s"/thread/*.c "$s"/thread/generic/*.c "$s"/timer/*.c "$s"/timer/unix/*.c \
    "$s"/video/*.c "$s"/video/emscripten/*.c "$s"/video/yuv2rgb/*.c
fi

# The browser test drives Debian's chromium through puppeteer-core.
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
