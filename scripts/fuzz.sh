#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) for the given seconds per target (default 60).
#   scripts/fuzz.sh [seconds] [target...]     targets: the tests/fuzz/*_fuzz.cpp names
# New interesting inputs collect in build-fuzz/corpus/<target>/; an input that
# crashes or breaks an invariant is written to tests/fuzz/crashers/<target>/,
# to be committed so the normal test run replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/install_deps.sh
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZANKU_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build-fuzz --target fuzzers -j "${JOBS:-2}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
  done
fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
summary=""
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  crashers=tests/fuzz/crashers/$t
  mkdir -p "$work" "$crashers" "tests/fuzz/corpus/$t"
  log=build-fuzz/fuzz-$t.log
  echo "== fuzzing $t for ${seconds}s (log: $log) =="
  # ASan's leak check is off, so libFuzzer's own (which traces every malloc
  # and free) has nothing to report with: it only costs time. The schedule
  # weighs inputs by how fast they run: otherwise the rare features that only
  # the largest inputs reach (loops run thousands of times) slowly take it over.
  if ! "build-fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 -detect_leaks=0 \
      -entropic_scale_per_exec_time=1 \
      -rss_limit_mb=4096 -artifact_prefix="$crashers/" "$work" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    status=1
    echo "   FINDING: see $log and $crashers/"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  summary+="$t: $runs executions, $cov"$'\n'
done
echo "== summary =="
printf '%s' "$summary"
exit $status
