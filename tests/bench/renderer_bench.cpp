// How many 32 x 32 rotated sprites a frame can hold at 60 frames per second,
// batched and one draw with its own matrix per sprite, measured side by side as the
// engine test measures it: an icon frame scaled 2 at a random angle and
// place on a 1280 x 960 virtual screen in an 800 x 600 window. Needs a
// display (Xvfb); without one the benchmarks report an error and skip.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/graphics_internal.h"
#include "build_paths.h"

namespace {

constexpr float kVirtualW = 1280, kVirtualH = 960;
// The engine test counts a level as held at 58 frames per second (target - 2).
constexpr double kFrameBudgetMs = 1000.0 / 58.0;

struct Scene {
  bool ready = false;
  Image icon = 0;
};

// The icon strip the engine test draws, or a stand-in strip when the data is missing.
Image LoadIcon() {
  std::string bytes;
  std::string path = std::string(ZANKU_SOURCE_DIR) + "/Files/Common/icons.png";
  AutoMidHandle(true);
  Image icon = LoadAnimImage(path, 16, 16, 0, 64, kImageMasked);
  if (icon == 0) {
    Pixmap p = CreatePixmap(16 * 8, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16 * 8; ++x)
        WritePixel(p, x, y, (x + y) % 5 ? 0xFF40A0F0u : 0xFF000000u);
    EncodePNG(p, 1, bytes);
    FreePixmap(p);
    icon = LoadAnimImageFromMemory(bytes, 16, 16, 0, 8, kImageMasked);
  }
  return icon;
}

Scene& GetScene() {
  static Scene scene;
  if (scene.ready || !std::getenv("DISPLAY")) return scene;
  if (!InitGraphicsService(false)) return scene;
  SetWindowTitle("renderer bench");
  if (OpenGraphics(800, 600, 0, 60) != 1) return scene;
  SetVirtualResolution(kVirtualW, kVirtualH);
  scene.icon = LoadIcon();
  scene.ready = scene.icon != 0;
  return scene;
}

// The scene, or null after marking the benchmark skipped when there is no display.
Scene* ReadyScene(benchmark::State& state) {
  Scene& scene = GetScene();
  if (scene.ready) return &scene;
  state.SkipWithError("needs a display (run under Xvfb)");
  return nullptr;
}

// How the sprites are drawn; the engine test's own are black at alpha 0.
struct Look {
  int blend;
  int r, g, b;
  float alpha;
};
constexpr Look kEngineTestLook{AlphaBlend, 0, 0, 0, 0};
constexpr Look kVisibleLook{AlphaBlend, 255, 255, 255, 1};

// One frame of n sprites; returns its wall time in milliseconds.
double DrawFrame(const Scene& scene, int n, bool batched, const Look& look, std::mt19937& rng) {
  std::uniform_int_distribution<int> angle(1, 360), px(1, int(kVirtualW)), py(1, int(kVirtualH));
  auto start = std::chrono::steady_clock::now();
  SetBatching(batched);
  Cls();
  SetBlend(look.blend);
  SetColor(look.r, look.g, look.b);
  SetAlpha(look.alpha);
  SetScale(2, 2);
  for (int i = 0; i <= n; ++i) {
    SetRotation(float(angle(rng)));
    DrawImage(scene.icon, float(px(rng)), float(py(rng)), 0);
  }
  Flip(0);
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Median frame time of a few frames of n sprites (after one warm-up frame).
double FrameMs(const Scene& scene, int n, bool batched, const Look& look, std::mt19937& rng) {
  DrawFrame(scene, n, batched, look, rng);
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) times.push_back(DrawFrame(scene, n, batched, look, rng));
  std::nth_element(times.begin(), times.begin() + 3, times.end());
  return times[3];
}

// Largest sprite count whose frame fits the budget: doubling, then halving
// the step down to 25 sprites.
int SpritesAt60(const Scene& scene, bool batched, const Look& look, std::mt19937& rng) {
  int good = 0, bad = 250;
  while (FrameMs(scene, bad, batched, look, rng) <= kFrameBudgetMs && bad < 200000) {
    good = bad;
    bad *= 2;
  }
  while (bad - good > 25) {
    int mid = (good + bad) / 2;
    (FrameMs(scene, mid, batched, look, rng) <= kFrameBudgetMs ? good : bad) = mid;
  }
  return good;
}

// Both paths searched in one run, alternating, so both see the same machine load.
void SpriteBudget(benchmark::State& state, const Look& look, bool shortcuts) {
  Scene* ready = ReadyScene(state);
  if (!ready) return;
  Scene& scene = *ready;
  SetDrawShortcuts(shortcuts);
  std::mt19937 rng(241);
  int batched = 0, plain = 0;
  for (auto _ : state) {
    batched = SpritesAt60(scene, true, look, rng);
    plain = SpritesAt60(scene, false, look, rng);
  }
  SetDrawShortcuts(true);
  state.counters["batched"] = batched;
  state.counters["plain"] = plain;
  state.counters["ratio"] = plain > 0 ? double(batched) / plain : 0;
}

// The engine test's own sprites: black at alpha 0, alpha blending.
void BM_SpritesAt60fps_EngineTestLook(benchmark::State& state) {
  SpriteBudget(state, kEngineTestLook, true);
}
// White at alpha 1.
void BM_SpritesAt60fps_Visible(benchmark::State& state) { SpriteBudget(state, kVisibleLook, true); }
// The engine test's sprites drawn literally: whole quads, blending as asked.
void BM_SpritesAt60fps_EngineTestLook_NoShortcuts(benchmark::State& state) {
  SpriteBudget(state, kEngineTestLook, false);
}
BENCHMARK(BM_SpritesAt60fps_EngineTestLook)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesAt60fps_Visible)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesAt60fps_EngineTestLook_NoShortcuts)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same budget estimated from CPU time, which other programs on the
// machine disturb far less than wall time: the main thread's work (our code
// and the driver's front end) plus the rasteriser threads' work shared over
// the cores, per sprite, from frames of 0 and 3000 sprites.
double CpuMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct FrameCost {
  double mainMs, rasterMs;
};

FrameCost CostOf(const Scene& scene, int n, bool batched, const Look& look, std::mt19937& rng) {
  constexpr int kFrames = 20;
  DrawFrame(scene, n, batched, look, rng);
  double main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), all0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  for (int i = 0; i < kFrames; ++i) DrawFrame(scene, n, batched, look, rng);
  double main = CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0, all = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0;
  return {main / kFrames, (all - main) / kFrames};
}

void BM_SpritesAt60fps_EstimatedFromCpu(benchmark::State& state) {
  Scene* ready = ReadyScene(state);
  if (!ready) return;
  Scene& scene = *ready;
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::mt19937 rng(241);
  for (auto _ : state) {
    // Other programs only ever add to the cost: the cheapest of a few
    // alternating rounds is the one least disturbed.
    double best[2][2] = {{1e9, 1e9}, {1e9, 1e9}}, base[2] = {1e9, 1e9};
    for (int round = 0; round < 5; ++round)
      for (int path = 0; path < 2; ++path) {
        bool batched = path == 0;
        FrameCost empty = CostOf(scene, 0, batched, kEngineTestLook, rng);
        FrameCost full = CostOf(scene, 3000, batched, kEngineTestLook, rng);
        best[path][0] = std::min(best[path][0], (full.mainMs - empty.mainMs) / 3000);
        best[path][1] = std::min(best[path][1], (full.rasterMs - empty.rasterMs) / 3000);
        base[path] = std::min(base[path], empty.mainMs + empty.rasterMs / cores);
      }
    for (int path = 0; path < 2; ++path) {
      double mainPer = best[path][0], rasterPer = best[path][1];
      int sprites = int((kFrameBudgetMs - base[path]) / (mainPer + rasterPer / cores));
      std::string name = path == 0 ? "batched" : "plain";
      state.counters[name + "_main_us"] = mainPer * 1000;
      state.counters[name + "_raster_us"] = rasterPer * 1000;
      state.counters[name] = sprites;
    }
  }
  state.counters["ratio"] = state.counters["batched"] / std::max(1.0, double(state.counters["plain"]));
}
BENCHMARK(BM_SpritesAt60fps_EstimatedFromCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// Time of one frame of 2000 sprites (arg 1 batched, 0 plain).
void BM_FrameOf2000Sprites(benchmark::State& state) {
  Scene* ready = ReadyScene(state);
  if (!ready) return;
  Scene& scene = *ready;
  std::mt19937 rng(241);
  for (auto _ : state) DrawFrame(scene, 2000, state.range(0) == 1, kEngineTestLook, rng);
  state.SetItemsProcessed(state.iterations() * 2001);
}
BENCHMARK(BM_FrameOf2000Sprites)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Frames of 3000 sprites, batched and one draw with its own matrix per
// sprite, alternating so that both see the same load: medians and their ratio.
void BM_FrameOf3000Sprites_BatchedVsMatrixPerSprite(benchmark::State& state) {
  Scene* ready = ReadyScene(state);
  if (!ready) return;
  Scene& scene = *ready;
  std::mt19937 rng(241);
  std::vector<double> times[2];
  for (auto _ : state)
    for (int path = 0; path < 2; ++path)
      times[path].push_back(DrawFrame(scene, 3000, path == 0, kEngineTestLook, rng));
  for (auto& t : times) std::sort(t.begin(), t.end());
  double batched = times[0][times[0].size() / 2], matrix = times[1][times[1].size() / 2];
  state.counters["batched_ms"] = batched;
  state.counters["matrix_ms"] = matrix;
  state.counters["ratio"] = matrix / batched;
}
BENCHMARK(BM_FrameOf3000Sprites_BatchedVsMatrixPerSprite)
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);

}  // namespace
