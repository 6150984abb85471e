// Headless play frames at the busiest stretch of the shipped level, and the
// cost of the passes inside them.
//   build/zanku_bench --benchmark_filter=Play
#include <benchmark/benchmark.h>

#include <string>

#include "engine/flow/game_wiring.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/services/files.h"
#include "engine/services/platform.h"
#include "engine/services/random.h"
#include "game/game_images.h"
#include "game/hazards.h"
#include "game/play.h"
#include "game/play_state.h"
#include "build_paths.h"

namespace {

void KeepPlaying(PlayWorld& w) {
  w.play.endCode = 0;
  w.play.lives = 5;  // the play must not end while measured
}

// How much a cell keeps the game busy when it is on screen.
int Weight(const PlayWorld& w, int c, int r) {
  switch (w.field.Kind(c, r)) {
    case KindFireBar: return 10;  // five flames, glows and embers
    case KindLava: return 1;
    default: return 0;
  }
}

// Loads the shipped level and images, and puts the player under the screenful
// with the most fire bars, fireballs and lava. False when the level is missing.
bool SetUpBusiestStretch(PlayWorld*& out) {
  static bool ready = false, ok = false;
  static PlayWorld world;
  out = &world;
  if (ready) return ok;
  ready = true;
  PlatformOptions options;
  options.headless = true;
  InitPlatform(options);
  RegisterGameHooks();  // the frame draws the pop-ups as in the game
  if (!ChangeDir(std::string(ZANKU_SOURCE_DIR) + "/Files/241")) return false;
  LoadGameImageFiles();
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 50000;  // draw everything
  SeedRnd(1);
  StartPlay(world, 0);
  if (world.play.coinsTotal == 0) return false;
  const int cols = Gfx().screenWidth / kCellSize, rows = Gfx().screenHeight / kCellSize;
  int best = -1, bestC = 0, bestR = 0;
  for (int c0 = 0; c0 + cols <= kFieldColumns; c0++) {
    for (int r0 = 0; r0 + rows <= kFieldRows; r0 += 2) {
      int weight = 0;
      for (int c = c0; c < c0 + cols; c++)
        for (int r = r0; r < r0 + rows; r++) weight += Weight(world, c, r);
      for (const die& h : world.fx.hazards)
        if (h.t == kFireball && h.x / 64 >= c0 && h.x / 64 < c0 + cols && h.y / 64 >= r0 &&
            h.y / 64 < r0 + rows)
          weight += 5;
      if (weight > best) best = weight, bestC = c0, bestR = r0;
    }
  }
  PlayState& p = world.play;
  p.px = kCellSize * (bestC + cols * 0.35f);
  p.py = kCellSize * (bestR + rows * 0.65f);
  for (int i = 0; i < 120; i++) {
    KeepPlaying(world);
    PlayFrame(world);
  }
  ok = true;
  return ok;
}

void BM_PlayFrame(benchmark::State& state) {
  PlayWorld* w;
  if (!SetUpBusiestStretch(w)) return state.SkipWithError("the shipped level is missing");
  for (auto _ : state) {
    PlayFrame(*w);
    KeepPlaying(*w);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hazards"] = static_cast<double>(w->fx.hazards.size());
  state.counters["embers"] = static_cast<double>(w->fx.embers.size());
}
BENCHMARK(BM_PlayFrame);

void BM_PlayFieldPass(benchmark::State& state) {
  PlayWorld* w;
  if (!SetUpBusiestStretch(w)) return state.SkipWithError("the shipped level is missing");
  const int sw = Gfx().screenWidth, sh = Gfx().screenHeight;
  for (auto _ : state) {
    BeginFrame(0);
    FieldPass(w->field, w->fx, w->cam.camX, w->cam.camY, sw, sh);
  }
  w->fx.debris.clear();
}
BENCHMARK(BM_PlayFieldPass);

void BM_PlayHazardPasses(benchmark::State& state) {
  PlayWorld* w;
  if (!SetUpBusiestStretch(w)) return state.SkipWithError("the shipped level is missing");
  const int sw = Gfx().screenWidth, sh = Gfx().screenHeight;
  for (auto _ : state) {
    BeginFrame(0);
    HazardPass(*w, sw, sh);
    FireAndLavaPass(*w, sw, sh);
    EmberPass(w->fx, w->cam.camX, w->cam.camY, 1);
  }
}
BENCHMARK(BM_PlayHazardPasses);

// The player's field tests: landing probes, head, walls and pickups.
void BM_PlayMaskTests(benchmark::State& state) {
  PlayWorld* w;
  if (!SetUpBusiestStretch(w)) return state.SkipWithError("the shipped level is missing");
  const PlayState saved = w->play;
  for (auto _ : state) {
    w->play = saved;
    w->play.vy = 1;
    CollidePlayer(*w);
  }
  w->play = saved;
}
BENCHMARK(BM_PlayMaskTests);

// One fire-bar flame against the player's mask: the test run five times per bar.
void BM_PlayFlameMaskOverlap(benchmark::State& state) {
  PlayWorld* w;
  if (!SetUpBusiestStretch(w)) return state.SkipWithError("the shipped level is missing");
  const GameImages& img = GameImg();
  int hits = 0;
  for (auto _ : state) {
    hits += MasksOverlap(img.imgFlame, 600, 400, 3, img.imgPlayer, 640, 420, 7);
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PlayFlameMaskOverlap);

}  // namespace
