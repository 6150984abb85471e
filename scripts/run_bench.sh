#!/usr/bin/env bash
# Runs the benchmarks (renderer ones need a display: Xvfb is started when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
./build/zanku_bench "$@"
