#!/usr/bin/env bash
# Plays the browser build (build-web/, from `make web`) in Debian's chromium:
# the title draws, the shipped route played in two windows at once gives its
# record in each without losing the other's, a reload keeps both.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
# Another build of the page may be named (a folder made like build-web/).
export ZANKU_WEB_ROOT="${ZANKU_WEB_ROOT:-$root/build-web}"
[ -f "$ZANKU_WEB_ROOT/zanku.js" ] || { echo "web test: $ZANKU_WEB_ROOT has no game; run make web" >&2; exit 1; }
export ZANKU_ROUTE="$root/Files/241/route.txt"
exec node "$here/web_test.mjs" "$@"
