// A play is a pure function of its seed and its input.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/flow/main_flow.h"
#include "engine/frame.h"
#include "engine/services/files.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "engine/setup_file.h"
#include "game/play.h"
#include "game/play_state.h"
#include "game/popups.h"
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

// The shipped route's play, its keys moved to start at this flip: the lines
// from the flip the play begins on (where Z is let go) onwards.
std::string RoutePlayFromHere(const std::string& route) {
  std::istringstream in(route);
  std::ostringstream out;
  long playStart = -1;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long frame = 0;
    std::string rest;
    if (line.empty() || line[0] == '#' || !(fields >> frame)) continue;
    std::getline(fields, rest);
    if (playStart < 0 && rest == " release Z") playStart = frame;
    if (playStart >= 0 && rest.rfind(" seed", 0) != 0)
      out << frame - playStart + FlipsSoFar() << rest << "\n";
  }
  return out.str();
}

struct PlayRecord {
  int score, coinsTotal, lives, endCode;
  long frames;
  float px, py;
  size_t hazards, embers, debris, popups;
  uint64_t rnd;
  bool operator==(const PlayRecord&) const = default;
};

// One play of the route in the run's own world, as the title starts it.
PlayRecord PlayTheRoute(const std::string& route, const std::string& level) {
  // Nothing held over from before; the flips keep counting, as in a run.
  FlushKeys();
  FlushMouse();
  EXPECT_TRUE(ParseInputScript(RoutePlayFromHere(route)));
  SeedRnd(1);
  PlayWorld& world = World();
  StartPlay(world, 0, level);
  // The route's play is 4260 frames; a play that does not end fails, not hangs.
  for (int frame = 0; frame < 6000 && !PlayFrame(world); ++frame) {
  }
  EXPECT_TRUE(ParseInputScript(""));  // the name entry's keys are not played
  const PlayState& p = world.play;
  return {p.score, p.coinsTotal, p.lives, p.endCode, p.frames, p.px, p.py, world.fx.hazards.size(),
          world.fx.embers.size(), world.fx.debris.size(), Popups().scorePopups.size(), RndState()};
}

// What one play leaves (embers, worn bricks, pop-ups) must not reach the next:
// the route that takes every coin as a run's first play takes them again.
TEST(ReplayTest, ASecondPlayInTheRunPlaysAsTheFirst) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallShippedImages();
  SetDefaultSettings();
  std::string route;
  ASSERT_TRUE(ReadAllBytes(SourceDir() + "/Files/241/route.txt", route));
  const std::string level = SourceDir() + "/Files/241/levels/001.png";
  const PlayRecord first = PlayTheRoute(route, level);
  ASSERT_EQ(first.endCode, 1);
  ASSERT_EQ(first.score, first.coinsTotal) << "the route no longer takes every coin";
  const PlayRecord second = PlayTheRoute(route, level);
  EXPECT_TRUE(first == second) << "second play: " << second.score << " coins, " << second.lives
                               << " lives, " << second.frames << " frames";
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
