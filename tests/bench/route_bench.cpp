// The shipped route's busiest stretch drawn in a real window, frame by frame:
// the play's own frames (work plus presenting; the pacing wait runs on a
// virtual clock, so it costs nothing) at 800 x 600 and 1280 x 720. Needs a
// display (Xvfb); run with the renderer comparison in the same run:
//   scripts/run_bench.sh --benchmark_filter='Route|FrameOf'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/main_flow.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/platform.h"
#include "engine/services/random.h"
#include "engine/setup_file.h"
#include "game/game_images.h"
#include "game/play.h"
#include "game/play_state.h"
#include "build_paths.h"

namespace {

constexpr int kStretchFrames = 600;  // ten seconds of play
constexpr int kWarmUpFrames = 60;    // drawn before the stretch, so its textures are made
constexpr double kBeatMs = 1000.0 / 60;

// The route's events shifted by the flips made so far, so that they reach the
// play at the same frames as in a fresh start of the game; with the flip the
// play begins at (from the route's own header).
std::string ShiftedRoute(long shift, long& playBegins) {
  std::string text, out, line;
  if (!ReadAllBytes(std::string(ZANKU_SOURCE_DIR) + "/tools/route/route.txt", text)) return "";
  std::istringstream in(text);
  playBegins = -1;
  while (std::getline(in, line)) {
    size_t at = line.find("the play begins at frame ");
    if (at != std::string::npos) playBegins = std::atol(line.c_str() + at + 25) + shift;
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    out += std::to_string(std::atol(line.c_str()) + shift) + line.substr(space) + "\n";
  }
  return playBegins < 0 ? "" : out;
}

struct Window {
  int width, height;              // the window
  int virtualWidth, virtualHeight;  // what the game draws in it
};

// Starts the route's play as the title screen would, flips counted from a fresh start.
bool StartRoute(const Window& w, PlayWorld& world) {
  GraphicsState& g = Gfx();
  g.chosenWidth = w.width, g.chosenHeight = w.height;
  g.screenWidth = w.virtualWidth, g.screenHeight = w.virtualHeight;
  g.graphicsOpen = 1;  // no splash
  if (!ChangeDir(std::string(ZANKU_SOURCE_DIR) + "/Files/241")) return false;
  LoadCommonAssets();
  LoadGameImageFiles();
  ResetInput();
  long playBegins = 0;
  std::string script = ShiftedRoute(FlipCount(), playBegins);
  if (script.empty() || !ParseInputScript(script)) return false;
  while (FlipCount() < playBegins) Flip(0);
  Flow() = FlowState();
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 50000;  // draw everything
  SeedRnd(SeedFromClock());
  StartPlay(world, 0);
  return world.play.coinsTotal > 0;
}

// Quads drawn per play frame over the whole route, with no window open.
std::vector<long> QuadsPerFrame(const Window& w, bool& tookEveryCoin) {
  std::vector<long> quads;
  PlayWorld& world = World();
  if (!StartRoute(w, world)) return quads;
  bool over = false;
  while (!over) {
    ResetRenderStats();
    over = PlayFrame(world);
    quads.push_back(GetRenderStats().quads);
  }
  tookEveryCoin = world.play.score == world.play.coinsTotal;
  return quads;
}

// The first frame of the kStretchFrames with the most quads.
size_t BusiestStretch(const std::vector<long>& quads) {
  size_t best = 0;
  long sum = 0, bestSum = -1;
  for (size_t i = 0; i < quads.size(); ++i) {
    sum += quads[i];
    if (i >= kStretchFrames) sum -= quads[i - kStretchFrames];
    if (i + 1 >= kStretchFrames && sum > bestSum) bestSum = sum, best = i + 1 - kStretchFrames;
  }
  return best;
}

double Percentile(std::vector<double> sorted, double p) {
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

void BM_RouteBusiestStretch(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display (run under Xvfb)");
  static bool started = false;
  if (!started) {
    PlatformOptions options;
    InitPlatform(options);
    SetDefaultSettings();
    started = true;
  }
  // The game's clock is virtual, so the pacing wait takes no real time and
  // the frames measured are the play's own work and presentation.
  UseVirtualClock(true, false);
  const Window w{int(state.range(0)), int(state.range(1)), int(state.range(2)),
                 int(state.range(3))};
  std::vector<double> ms;
  long maxQuads = 0;
  bool tookEveryCoin = false;
  for (auto _ : state) {
    std::vector<long> quads = QuadsPerFrame(w, tookEveryCoin);
    if (quads.size() < kStretchFrames + kWarmUpFrames)
      return state.SkipWithError("the route or the level is missing");
    size_t first = BusiestStretch(quads);
    maxQuads = *std::max_element(quads.begin() + long(first),
                                 quads.begin() + long(first + kStretchFrames));
    // Replayed again without a window up to the stretch, then drawn.
    PlayWorld& world = World();
    StartRoute(w, world);
    size_t frame = 0;
    for (; frame + kWarmUpFrames < first; ++frame) PlayFrame(world);
    if (OpenGraphics(w.width, w.height, 0, 60) != 1) return state.SkipWithError("no window");
    SetVirtualResolution(float(w.virtualWidth), float(w.virtualHeight));
    for (; frame < first; ++frame) PlayFrame(world);
    auto last = std::chrono::steady_clock::now();
    for (; frame < first + kStretchFrames; ++frame) {
      PlayFrame(world);
      auto now = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    CloseGraphics();
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["worst_ms"] = Percentile(ms, 1.0);
  state.counters["over_beat_pct"] =
      100.0 * double(std::count_if(ms.begin(), ms.end(), [](double t) { return t > kBeatMs; })) /
      double(ms.size());
  state.counters["max_quads"] = double(maxQuads);
  // The route is made in the 4:3 virtual screen; a wide one sees hazards
  // sooner, and the same keys then make a different play.
  state.counters["every_coin"] = tookEveryCoin ? 1 : 0;
}
BENCHMARK(BM_RouteBusiestStretch)
    ->Args({800, 600, 1280, 960})
    ->Args({1280, 720, 1600, 900})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
