// A play is a pure function of its seed and its input.
#include <gtest/gtest.h>

#include "engine/flow/main_flow.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "game/play.h"
#include "tests/game/game_fixture.h"
#include "tests/support/headless.h"

namespace {

struct Outcome {
  float px, py, vx, vy;
  int score, lives, endCode, invulnerable;
  size_t hazards, embers, debris;
  uint64_t rnd;
  bool operator==(const Outcome&) const = default;
};

// Runs right with jumps now and then, a pattern that meets every hazard.
Outcome Play(int seed, int frames) {
  auto world = StartedWorld(kBusyLevel);
  SeedRnd(seed);
  for (int frame = 0; frame < frames && world->play.endCode == 0; frame++) {
    const bool left = frame % 300 > 240;
    const bool jump = frame % 37 < 12;
    Step(*world, Hold(!left, left, jump));
  }
  const PlayState& p = world->play;
  return {p.px, p.py, p.vx, p.vy, p.score, p.lives, p.endCode, p.invulnerable,
          world->fx.hazards.size(), world->fx.embers.size(), world->fx.debris.size(), RndState()};
}

TEST(ReplayTest, SameSeedAndInputGiveTheSamePlay) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallFixtureImages();
  const Outcome a = Play(4242, 1500);
  const Outcome b = Play(4242, 1500);
  EXPECT_TRUE(a == b);
  EXPECT_GT(a.score, 0);
  EXPECT_GT(a.embers + a.hazards, 0u);
}

}  // namespace

namespace {
TEST(PlayFrameTest, AMissingLevelEndsThePlayAfterItsFirstFrame) {
  UseHeadlessPlatform();
  InstallFixtureImages();
  auto world = NewWorld();
  StartPlay(*world, 0, "/nonexistent/levels/001.png");
  EXPECT_EQ(world->play.coinsTotal, 0);
  EXPECT_TRUE(PlayFrame(*world));
  EXPECT_EQ(world->play.endCode, 1);
  EXPECT_EQ(world->play.frames, 1);
}

TEST(PlayFrameTest, F4TogglesTheFlamesDuringPlay) {
  UseHeadlessPlatform();
  InstallFixtureImages();
  auto world = StartedWorld({"..o.", "S...", "####"});
  const int flames = Flow().flamesOn;
  InputEvent f4;
  f4.type = InputEventType::KeyDown;
  f4.code = 115;
  PostInputEvent(f4);
  EXPECT_FALSE(PlayFrame(*world));
  EXPECT_EQ(Flow().flamesOn, 1 - flames);
  EXPECT_FALSE(PlayFrame(*world));  // held, not pressed again
  EXPECT_EQ(Flow().flamesOn, 1 - flames);
  f4.type = InputEventType::KeyUp;
  PostInputEvent(f4);
  Flow().flamesOn = flames;
}

}  // namespace
