#!/bin/sh
# Copies the three freely licensed fonts the game uses into Files/Common under
# the file names the engine loads, each with its licence text beside it.
# Needs Debian's fonts-lato and fonts-3270 packages on the machine that
# rebuilds the content; the game itself only reads the copies in the repo.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Files/Common"
mkdir -p "$out"

need() {
    [ -f "$1" ] || { echo "missing $1 (apt-get install $2)" >&2; exit 1; }
}

lato=/usr/share/fonts/truetype/lato
t3270=/usr/share/fonts/truetype/3270
need "$lato/Lato-Regular.ttf" fonts-lato
need "$lato/Lato-Black.ttf" fonts-lato
need "$t3270/3270-Regular.ttf" fonts-3270

cp "$lato/Lato-Regular.ttf" "$out/SVBasicManual.ttf"
cp "$lato/Lato-Black.ttf" "$out/Blue Highway.ttf"
cp "$t3270/3270-Regular.ttf" "$out/Acknowledge TT BRK.ttf"
cp /usr/share/doc/fonts-lato/copyright "$out/LICENSE-Lato.txt"
cp /usr/share/doc/fonts-3270/copyright "$out/LICENSE-3270.txt"
echo "fonts copied to $out"
