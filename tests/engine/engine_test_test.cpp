/*
 * Tests the engine test, which draws growing sprite loads in steps of 500 and sets the draw
 * budgets from the best load that kept the target rate. EngineTestBudgets is checked as a pure
 * function. The other tests run the whole EngineTest with a frame hook. The hook counts frames per
 * load and advances the virtual clock to fake what each frame costs. Results and Concat build the
 * log lines each run is expected to write.
 */
#include "engine/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/frame.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/platform.h"
#include "engine/setup_file.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Besides starting the platform, resets the settings and frame state and starts the frame clock at
// the current time. The destructor clears the frame hook so that no later test calls it.
struct Headless {
  Headless() {
    PlatformOptions options;
    options.headless = true;
    InitPlatform(options);
    SetDefaultSettings();
    Frame() = FrameState();
    Frame().frameStart = MilliSecs();
  }
  ~Headless() {
    SetEngineTestFrameHook(nullptr);
    ShutdownPlatform();
  }
};

struct TestRun {
  // One entry per load: a count of 500 maps to index 0, 1000 to index 1, and so on.
  std::vector<int> framesPerLevel;  // frames drawn at 500, 1000, ...
  std::vector<std::string> log;
};

// Runs the test on a machine whose frames cost costMs(count) milliseconds.
TestRun RunEngineTest(const GameFolderFixture& folder, std::function<int(int)> costMs) {
  TestRun run;
  // The hook captures run and costMs by reference. It fills run while EngineTest is running.
  SetEngineTestFrameHook([&](int count) {
    size_t level = count / 500 - 1;
    if (run.framesPerLevel.size() <= level) run.framesPerLevel.resize(level + 1);
    ++run.framesPerLevel[level];
    // With no cost function, frames take no virtual time, so every load holds the target.
    if (costMs) AdvanceVirtualClock(costMs(count));
  });
  // The overlay is switched on first so the check below can show that EngineTest switches it off.
  Frame().overlayOn = 1;
  EngineTest(60, 2);
  EXPECT_EQ(Frame().overlayOn, 0);
  run.log = folder.LogLines();
  return run;
}

// Builds the results block the engine test logs for a target rate and the three logged budgets.
std::vector<std::string> Results(int target, int main, int glow, int particles) {
  return {"Test Complete",
          "",
          "Engine Test Results",
          "",
          "\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second",
          "\tMain sprites : " + std::to_string(main),
          "\tGlowy Sprites : " + std::to_string(glow),
          "\tParticles : " + std::to_string(particles),
          ""};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The logged budgets are 40% of the best load for main and glow sprites and 20% for particles:
// 20000 gives 8000, 8000 and 4000. When the main budget falls below 1000, the machine counts as
// slow and the target drops to 30. Each limit is then raised to a floor of 1000, 500 or 250. For
// example, best 2000 logs 800, 800 and 400 and sets limits of 1000, 800 and 400.
TEST(EngineTest, BudgetsFromTheBestLoad) {
  const struct {
    int best, target;
    int logged[3], limits[3];
    int targetAfter;
    bool slow;
  } cases[] = {
      {20000, 60, {8000, 8000, 4000}, {8000, 8000, 4000}, 60, false},
      {2500, 60, {1000, 1000, 500}, {1000, 1000, 500}, 60, false},
      {2000, 60, {800, 800, 400}, {1000, 800, 400}, 30, true},
      {0, 60, {0, 0, 0}, {1000, 500, 250}, 30, true},
      {20000, 30, {8000, 8000, 4000}, {8000, 8000, 4000}, 30, false},
      {1000, 30, {400, 400, 200}, {1000, 500, 250}, 30, true},
  };
  for (const auto& c : cases) {
    EngineBudgets r = EngineTestBudgets(c.best, c.target);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.logged[i + 1], c.logged[i]) << c.best << " budget " << i + 1;
      EXPECT_EQ(r.limits[i + 1], c.limits[i]) << c.best << " budget " << i + 1;
    }
    EXPECT_EQ(r.target, c.targetAfter) << c.best;
    EXPECT_EQ(r.slowSystem, c.slow) << c.best;
  }
}

TEST(EngineTest, AFastMachineGetsTheTopBudgets) {
  Headless platform;
  GameFolderFixture folder;
  TestRun run = RunEngineTest(folder, nullptr);
  // Every load from 500 to 20000 holds, giving 40 loads of 8 frames each.
  EXPECT_EQ(run.framesPerLevel, std::vector<int>(40, 8));
  EXPECT_EQ(run.log, Concat({"Starting Engine Test", "Aiming for 60,2"}, Concat(Results(60, 8000, 8000, 4000), {""})));
  EXPECT_EQ(Frame().drawLimit[1], 8000);
  EXPECT_EQ(Frame().drawLimit[2], 8000);
  EXPECT_EQ(Frame().drawLimit[3], 4000);
  EXPECT_EQ(::Setup().settings[kSetSlowSystem], 0);
}

TEST(EngineTest, TheRateDroppingStopsTheTest) {
  Headless platform;
  GameFolderFixture folder;
  // Frames get slow (about 31 ms) from 3000 sprites on: 2500 was the best.
  TestRun run = RunEngineTest(folder, [](int count) { return count > 2500 ? 30 : 0; });
  // The load of 3000 fails and ends the test after six loads, so 2500 is the best: 1000, 1000 and
  // 500.
  EXPECT_EQ(run.framesPerLevel, std::vector<int>(6, 8));
  EXPECT_EQ(run.log, Concat({"Starting Engine Test", "Aiming for 60,2"}, Concat(Results(60, 1000, 1000, 500), {""})));
  EXPECT_EQ(Frame().drawLimit[1], 1000);
  EXPECT_EQ(::Setup().settings[kSetSlowSystem], 0);

  // From 2500 on: 800 main sprites is below the floor, so the machine is slow.
  folder.ClearLog();
  // Best 2000 logs a main budget of 800, below the floor. The limit is raised to 1000 while glow
  // and particles keep 800 and 400.
  run = RunEngineTest(folder, [](int count) { return count > 2000 ? 30 : 0; });
  EXPECT_EQ(run.framesPerLevel, std::vector<int>(5, 8));
  EXPECT_EQ(run.log,
            Concat({"Starting Engine Test", "Aiming for 60,2"},
                   Concat(Results(60, 800, 800, 400),
                          {"Settings Overwritten, Set to Default Lower Limits at 30fps.", ""})));
  EXPECT_EQ(Frame().drawLimit[1], 1000);
  EXPECT_EQ(Frame().drawLimit[2], 800);
  EXPECT_EQ(Frame().drawLimit[3], 400);
  EXPECT_EQ(::Setup().settings[kSetSlowSystem], 1);
}

TEST(EngineTest, WhatFramesCostDecidesNotHitches) {
  // Frames of 2 ms of work, presented in 12 ms: every load fits the beat,
  // and so it does when three frames of each eight present in 25 ms (the
  // desktop, another program). Presenting in 25 ms every frame is a machine
  // that cannot hold 60: the first level that counts stops the test, and the
  // floors and the slow-system mode follow.
  struct Case {
    const char* machine;
    int presentMs, hitchMs, hitchesInEight;
    size_t levels;
    int main, glow, particles, slow;
  } cases[] = {{"presents in 12 ms", 12, 12, 0, 40, 8000, 8000, 4000, 0},
               {"12 ms, three 25 ms hitches in eight", 12, 25, 3, 40, 8000, 8000, 4000, 0},
               {"presents in 25 ms", 25, 25, 0, 2, 1000, 500, 250, 1}};
  for (const Case& c : cases) {
    Headless platform;
    GameFolderFixture folder;
    int frame = 0;
    // Each frame takes 2 ms of work. The first hitchesInEight of every eight frames present in
    // hitchMs, the rest in presentMs.
    TestRun run = RunEngineTest(folder, [&](int) {
      SetVirtualPresentCost(frame++ % 8 < c.hitchesInEight ? c.hitchMs : c.presentMs);
      return 2;
    });
    // Resets the present cost so it does not carry into later cases or tests.
    SetVirtualPresentCost(0);
    EXPECT_EQ(run.framesPerLevel.size(), c.levels) << c.machine;
    EXPECT_EQ(Frame().drawLimit[1], c.main) << c.machine;
    EXPECT_EQ(Frame().drawLimit[2], c.glow) << c.machine;
    EXPECT_EQ(Frame().drawLimit[3], c.particles) << c.machine;
    EXPECT_EQ(::Setup().settings[kSetSlowSystem], c.slow) << c.machine;
  }
}

TEST(EngineTest, TheFirstLoadNeverCounts) {
  Headless platform;
  GameFolderFixture folder;
  // Slow from the start: 500 neither stops nor counts, 1000 stops with nothing.
  TestRun run = RunEngineTest(folder, [](int) { return 50; });
  // The load of 500 is drawn but ignored, and 1000 stops the test. With no best load, all three
  // limits take their floors.
  EXPECT_EQ(run.framesPerLevel, std::vector<int>(2, 8));
  EXPECT_EQ(Frame().drawLimit[1], 1000);
  EXPECT_EQ(Frame().drawLimit[2], 500);
  EXPECT_EQ(Frame().drawLimit[3], 250);
  EXPECT_EQ(::Setup().settings[kSetSlowSystem], 1);
}

TEST(EngineTest, ASlowSystemAimsAtThirty) {
  Headless platform;
  GameFolderFixture folder;
  ::Setup().settings[kSetSlowSystem] = 1;
  // 30 ms frames (about 32 fps) hold a target of 30; 50 ms ones do not.
  TestRun run = RunEngineTest(folder, [](int count) { return count > 2500 ? 50 : 30; });
  // At 30 ms a frame the 30 fps target holds up to 2500, and 3000 at 50 ms stops the test. The
  // budgets are not below the floors, yet the slow-system line is still logged.
  EXPECT_EQ(run.framesPerLevel, std::vector<int>(6, 8));
  EXPECT_EQ(run.log,
            Concat({"Starting Engine Test", "Aiming for 30,2"},
                   Concat(Results(30, 1000, 1000, 500),
                          {"Settings Overwritten, Set to Default Lower Limits at 30fps.", ""})));
  EXPECT_EQ(Frame().drawLimit[1], 1000);
  EXPECT_EQ(::Setup().settings[kSetSlowSystem], 1);
}
