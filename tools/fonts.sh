#!/bin/sh
# Copies the three freely licensed fonts the game uses into Files/Common under
# the file names the engine loads, each with its licence text beside it.
# Roboto Condensed is narrow enough for the fixed layouts at every font size
# the game uses; its Bold makes the headings. Needs Debian's
# fonts-roboto-unhinted and fonts-3270 packages on the machine that rebuilds
# the content; the game itself only reads the copies in the repo.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Files/Common"
mkdir -p "$out"

need() {
    [ -f "$1" ] || { echo "missing $1 (apt-get install $2)" >&2; exit 1; }
}

roboto=/usr/share/fonts/truetype/roboto/unhinted
t3270=/usr/share/fonts/truetype/3270
need "$roboto/RobotoCondensed-Regular.ttf" fonts-roboto-unhinted
need "$roboto/RobotoCondensed-Bold.ttf" fonts-roboto-unhinted
need "$t3270/3270-Regular.ttf" fonts-3270

cp "$roboto/RobotoCondensed-Regular.ttf" "$out/SVBasicManual.ttf"
cp "$roboto/RobotoCondensed-Bold.ttf" "$out/Blue Highway.ttf"
cp "$t3270/3270-Regular.ttf" "$out/Acknowledge TT BRK.ttf"
# Debian's copyright file names the licence; the licence text itself follows it.
{ cat /usr/share/doc/fonts-roboto-unhinted/copyright; echo; cat /usr/share/common-licenses/Apache-2.0; } \
    > "$out/LICENSE-Roboto.txt"
cp /usr/share/doc/fonts-3270/copyright "$out/LICENSE-3270.txt"
rm -f "$out/LICENSE-Lato.txt"
echo "fonts copied to $out"
