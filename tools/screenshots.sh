#!/usr/bin/env bash
# Takes the screenshots the software centres show, from the game itself in a
# window under Xvfb at the default 800 x 600: the title screen, and moments of the
# shipped route through the level. Plays in a copy of Files/, so the
# repository's own setup and scores stay as they are.
#   tools/screenshots.sh [path/to/zanku]    (default build/zanku)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/zanku}")
out="$root/packaging/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the game on a script in a fresh copy of the data; prints the PNGs it saved.
shoot() {
  local script=$1 frames=$2 run="$work/run$3"
  mkdir -p "$run"
  cp -r "$root/Files" "$run/Files"
  rm -f "$run"/Files/Setup.ini "$run"/Files/Options.ini "$run"/Files/*.png "$run"/Files/241/scores.dat*
  printf '%s\n' "$script" > "$run/script.txt"
  (cd "$run" && xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --input script.txt \
     --frames "$frames" > run.log 2>&1)
  ls "$run"/Files/*.png
}

f11() { for f in "$@"; do printf '%s press F11\n%s release F11\n' "$f" "$((f + 2))"; done; }

mkdir -p "$out"
title=$(shoot "$(f11 420)" 480 1)
cp "$title" "$out/title.png"
mapfile -t play < <(shoot "$(cat "$root/Files/241/route.txt"; f11 1700 2100)" 2200 2)
cp "${play[0]}" "$out/play-1.png"
cp "${play[1]}" "$out/play-2.png"
echo "wrote $out/title.png play-1.png play-2.png"
