#!/usr/bin/env bash
# The Debian package, unpacked into a temporary root rather than installed:
# its desktop entry and metainfo validate, and its launcher, started from an
# unrelated folder, plays a scripted game in the player's own folder, leaving
# the setup there, the record in the file --scores names (a replay adds none to
# the player's board) and the installed files untouched.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(realpath "$(mktemp -d)")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in ${debs[*]}"
root="$tmp/root"
dpkg-deb -x "${debs[0]}" "$root"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

# Everything about every installed file, to compare after the runs.
manifest() { (cd "$root" && find . -printf '%p %y %s %m %T@ %l\n' | LC_ALL=C sort); }
manifest > "$tmp/before"

# Z held from the start begins a play (near frame 322); Escape, Down, Space
# quit it from the pause menu, and the name entry that follows names the record.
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
EOF
for f in $(seq 560 2 574); do printf '%s press Backspace\n%s release Backspace\n' "$f" "$((f + 1))"; done \
  >> "$elsewhere/play.txt"
printf '580 type Packaged\n600 press Return\n602 release Return\n' >> "$elsewhere/play.txt"

launcher="$root/usr/bin/space-zanku"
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
    "$root"/usr/share/space-zanku/Files/*) ;;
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

manifest > "$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "the runs changed the installed files"
echo "package test passed"
