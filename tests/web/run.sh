#!/usr/bin/env bash
# Plays the browser build (build-web/, from `make web`) in Debian's chromium:
# the title draws, the shipped route gives its record, a reload keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ -f "$root/build-web/zanku.js" ] || { echo "web test: build-web/ has no game; run make web" >&2; exit 1; }
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
export ZANKU_WEB_ROOT="$root/build-web"
export ZANKU_ROUTE="$root/Files/241/route.txt"
exec node "$here/web_test.mjs" "$@"
