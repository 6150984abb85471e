// Headless title-screen frames per second: the whole frame routine with the
// board, credits and texts, no window and a virtual clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/flow/main_flow.h"
#include "engine/services/platform.h"
#include "build_paths.h"

namespace {

void StartHeadlessGame() {
  static bool started = false;
  if (started) return;
  started = true;
  char tmpl[] = "/tmp/zanku-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::system(("cp -r '" ZANKU_SOURCE_DIR "/Files' '" + dir + "/'").c_str());
  if (chdir(dir.c_str()) != 0) std::abort();
  PlatformOptions options;
  options.headless = true;
  InitPlatform(options);
  StartUp();
}

void BM_TitleFrameHeadless(benchmark::State& state) {
  StartHeadlessGame();
  TitleLoop title;
  for (auto _ : state) TitleFrame(title);
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
