#!/usr/bin/env bash
# Runs the test suite in the normal and the sanitized build, under Xvfb when
# there is no display (tests that open a real window need one). A test that
# hangs fails after 15 minutes instead of holding up the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== tests (release build) =="
ctest --test-dir build --output-on-failure -j 2 --timeout 900 || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer) =="
ctest --test-dir build-asan --output-on-failure -j 2 --timeout 900 || status=1
exit $status
