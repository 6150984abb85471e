#!/usr/bin/env bash
# The Debian package, unpacked into a temporary root rather than installed:
# it follows Debian's layout and lintian, says one version everywhere, its
# desktop entry and metainfo validate, and its launcher, started from an
# unrelated folder, plays a scripted game in the player's own folder, leaving
# the setup there, the record in the file --scores names (a replay adds none to
# the player's board) and the installed files untouched. The launcher keeps the
# player's own links and plays in a read-only folder.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(realpath "$(mktemp -d)")
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
# The read-only cases run as a normal user, who needs to reach the files.
chmod 755 "$tmp"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Root ignores permissions, so the cases about them run as nobody.
as_player() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in ${debs[*]}"
root="$tmp/root"
dpkg-deb -x "${debs[0]}" "$root"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

# Debian's places: the command in /usr/games, the game beside its data, the
# documents (the machine-readable copyright file and both changelogs) in one folder.
launcher="$root/usr/games/space-zanku"
game="$root/usr/lib/games/space-zanku/space-zanku"
doc="$root/usr/share/doc/space-zanku"
[ -x "$launcher" ] && [ -x "$game" ] || fail "no launcher in /usr/games or no game in /usr/lib/games"
[ ! -e "$root/usr/bin" ] || fail "something is installed in /usr/bin"
for f in copyright changelog.Debian.gz changelog.gz; do [ -f "$doc/$f" ] || fail "no $doc/$f"; done
python3 "$(dirname "$0")/check_copyright.py" "$doc/copyright" "$(dirname "$0")/../.." || fail "the copyright file is not machine-readable"

# One version: the package's, the Debian changelog's, the metainfo's newest
# release and what both programs say.
deb_version=$(dpkg-deb -f "${debs[0]}" Version)
version=${deb_version%-*}
head -n1 <(zcat "$doc/changelog.Debian.gz") | grep -qF "space-zanku ($deb_version)" ||
  fail "the Debian changelog does not start with $deb_version"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
grep -m1 '<release ' "${metainfo[0]}" | grep -qF "version=\"$version\"" || fail "the metainfo's newest release is not $version"
for program in "$launcher" "$game"; do
  said=$(HOME=/nonexistent "$program" --version)
  [ "$said" = "space-zanku $version" ] || fail "$program --version says '$said'"
done

# The desktop matches the window to its entry; the screenshots the metainfo
# names are the ones the package ships.
grep -qx "StartupWMClass=space-zanku" "$root"/usr/share/applications/*.desktop || fail "no StartupWMClass"
named=$(grep -o '<image>[^<]*</image>' "${metainfo[0]}" | sed 's#</image>##; s#.*/##' | sort)
shipped=$(ls "$root/usr/share/games/space-zanku/screenshots" | sort)
[ -n "$named" ] && [ "$named" = "$shipped" ] || fail "the metainfo names '$named', the package ships '$shipped'"

if command -v lintian > /dev/null; then
  # The font file names are the engine's, so that warning stays.
  lintian -EvIL +pedantic "${debs[0]}" > "$tmp/lintian.txt" 2>&1 || true
  if grep -E '^[EW]: ' "$tmp/lintian.txt" | grep -vE '^W: space-zanku: opentype-font-wrong-filename \[usr/share/games/space-zanku/Files/Common/Blue Highway.ttf\]$'; then
    fail "lintian has errors or warnings"
  fi
else
  echo "SKIP: lintian is not installed; the package's Debian checks were not run"
fi

# Everything about every installed file, to compare after the runs.
manifest() { (cd "$root" && find . -printf '%p %y %s %m %T@ %l\n' | LC_ALL=C sort); }
manifest > "$tmp/before"

# Z held from the start begins a play (near frame 322); Escape, Down, Space
# quit it from the pause menu, Return passes the results, and the name entry
# that follows names the record.
elsewhere="$tmp/elsewhere"
mkdir -p "$elsewhere" "$tmp/home"
cat > "$elsewhere/play.txt" <<'EOF'
0 seed 7
0 press Z
360 release Z
430 press Escape
432 release Escape
440 press Down
442 release Down
450 press Space
452 release Space
500 press Return
502 release Return
EOF
for f in $(seq 560 2 574); do printf '%s press Backspace\n%s release Backspace\n' "$f" "$((f + 1))"; done \
  >> "$elsewhere/play.txt"
printf '580 type Packaged\n600 press Return\n602 release Return\n' >> "$elsewhere/play.txt"

(cd "$elsewhere" && env -u XDG_DATA_HOME HOME="$tmp/home" timeout 120 "$launcher" --headless \
   --input play.txt --scores record.dat --frames 800 > "$tmp/run.log" 2>&1) ||
  { cat "$tmp/run.log"; fail "first player's run"; }

player="$tmp/home/.local/share/space-zanku/Files"
[ -f "$player/Setup.ini" ] || fail "no Setup.ini in $player"
[ ! -e "$player/241/scores.dat" ] || fail "the replay added to the player's board"
grep -qs '|Packaged|' "$elsewhere/record.dat" || fail "the play's record is not in the file --scores named"
for link in 241/levels Common/logo.png; do
  [ -L "$player/$link" ] || fail "$link is not a link"
  case $(readlink -f "$player/$link") in
    "$root"/usr/share/games/space-zanku/Files/*) ;;
    *) fail "$link does not lead into the installed data" ;;
  esac
done
[ "$(ls "$elsewhere" | tr '\n' ' ')" = "play.txt record.dat " ] ||
  fail "the game wrote into the folder it was started from"

# A second player, through XDG_DATA_HOME, starts afresh and leaves the first alone.
cp "$player/Setup.ini" "$tmp/first-setup"
(cd "$elsewhere" && HOME="$tmp/home" XDG_DATA_HOME="$tmp/second" timeout 60 "$launcher" \
   --headless --frames 200 > "$tmp/run2.log" 2>&1) || { cat "$tmp/run2.log"; fail "second player's run"; }
[ -f "$tmp/second/space-zanku/Files/Setup.ini" ] || fail "no Setup.ini for the second player"
cmp -s "$player/Setup.ini" "$tmp/first-setup" || fail "the second run changed the first player's setup"

# The launcher answers --help and --version without making the player's folder.
for option in --help --version; do
  HOME="$tmp/info" "$launcher" "$option" > /dev/null || fail "$option failed"
  [ ! -e "$tmp/info" ] || fail "$option made the player's folder"
done

# A player's own dangling link (a file in a synced folder that is away) stays;
# a link of an older install's layout is brought up to date; a link to data
# no longer shipped goes; an up-to-date link is left as it is.
ln -s "$tmp/away/scores.dat" "$player/241/scores.dat.synced"
ln -sfn /nowhere/Setup.ini "$player/Setup.ini"
ln -sfn "$root/usr/share/space-zanku/Files/241/BG.png" "$player/241/BG.png"
ln -s "$root/usr/share/games/space-zanku/Files/241/gone.png" "$player/241/gone.png"
links() { find "$player" -type l -printf '%p %i %l\n' | LC_ALL=C sort; }
links > "$tmp/links-before"
(cd "$elsewhere" && env -u XDG_DATA_HOME HOME="$tmp/home" timeout 60 "$launcher" --headless \
   --frames 60 > "$tmp/run3.log" 2>&1) || { cat "$tmp/run3.log"; fail "the run after the links changed"; }
[ "$(readlink "$player/241/scores.dat.synced")" = "$tmp/away/scores.dat" ] || fail "the player's dangling link was touched"
[ "$(readlink "$player/Setup.ini")" = /nowhere/Setup.ini ] || fail "the player's Setup.ini link was touched"
[ "$(readlink "$player/241/BG.png")" = "$root/usr/share/games/space-zanku/Files/241/BG.png" ] ||
  fail "the old install's link was not brought up to date"
[ ! -L "$player/241/gone.png" ] || fail "the link to data no longer shipped stayed"
# Every other link keeps its inode: the launcher made none of them again.
changed=(-e '/241/BG.png ' -e '/241/gone.png ')
diff <(grep -v "${changed[@]}" "$tmp/links-before") <(links | grep -v "${changed[@]}") ||
  fail "links that were up to date were rewritten"

# As a normal user: an up-to-date folder that the player cannot write still
# plays, and a HOME that cannot hold the folder gets one clear line.
nobody_home="$tmp/nobody"
mkdir -p "$nobody_home"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$nobody_home"
(cd / && as_player env -u XDG_DATA_HOME HOME="$nobody_home" timeout 60 "$launcher" --headless \
   --frames 30 > "$tmp/run4.log" 2>&1) || { cat "$tmp/run4.log"; fail "the normal user's first run"; }
chmod -R a-w "$nobody_home/.local/share/space-zanku"
(cd / && as_player env -u XDG_DATA_HOME HOME="$nobody_home" timeout 60 "$launcher" --headless \
   --frames 30 > "$tmp/run5.log" 2>&1) || { cat "$tmp/run5.log"; fail "the run in a read-only folder"; }
! grep -q "could not bring" "$tmp/run5.log" || { cat "$tmp/run5.log"; fail "the launcher wrote to an up-to-date folder"; }
mkdir -p "$tmp/ro-home"
chmod 555 "$tmp/ro-home"
status=0
(cd / && as_player env -u XDG_DATA_HOME HOME="$tmp/ro-home" "$launcher" --headless --frames 1 \
   > "$tmp/run6.log" 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l < "$tmp/run6.log")" -eq 1 ] &&
  grep -q "^space-zanku: cannot make your game folder $tmp/ro-home/.local/share/space-zanku/Files (Permission denied)$" \
    "$tmp/run6.log" || { cat "$tmp/run6.log"; fail "a read-only HOME gave no clear message (status $status)"; }

manifest > "$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "the runs changed the installed files"
echo "package test passed"
