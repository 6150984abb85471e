#!/bin/sh
# Copies the three freely licensed fonts the game uses into Files/Common under
# the file names the engine loads, each with its licence text beside it.
# Roboto Condensed (the text) and Yanone Kaffeesatz Bold (the headings) are
# narrow enough for the fixed layouts at every font size the game uses. Needs
# Debian's fonts-roboto-unhinted, fonts-yanone-kaffeesatz and fonts-3270
# packages on the machine that rebuilds the content; the game itself only
# reads the copies in the repo. (The heading face is OpenType; the engine
# reads it under its .ttf name all the same.)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Files/Common"
mkdir -p "$out"

need() {
    [ -f "$1" ] || { echo "missing $1 (apt-get install $2)" >&2; exit 1; }
}

roboto=/usr/share/fonts/truetype/roboto/unhinted
yanone=/usr/share/fonts/opentype/yanone-kaffeesatz
t3270=/usr/share/fonts/truetype/3270
need "$roboto/RobotoCondensed-Regular.ttf" fonts-roboto-unhinted
need "$yanone/YanoneKaffeesatz-Bold.otf" fonts-yanone-kaffeesatz
need "$t3270/3270-Regular.ttf" fonts-3270

cp "$roboto/RobotoCondensed-Regular.ttf" "$out/SVBasicManual.ttf"
cp "$yanone/YanoneKaffeesatz-Bold.otf" "$out/Blue Highway.ttf"
cp "$t3270/3270-Regular.ttf" "$out/Acknowledge TT BRK.ttf"
# Debian's copyright file names the licence; the Apache text itself follows it.
{ cat /usr/share/doc/fonts-roboto-unhinted/copyright; echo; cat /usr/share/common-licenses/Apache-2.0; } \
    > "$out/LICENSE-Roboto.txt"
cp /usr/share/doc/fonts-yanone-kaffeesatz/copyright "$out/LICENSE-YanoneKaffeesatz.txt"
cp /usr/share/doc/fonts-3270/copyright "$out/LICENSE-3270.txt"
rm -f "$out/LICENSE-Lato.txt"
echo "fonts copied to $out"
