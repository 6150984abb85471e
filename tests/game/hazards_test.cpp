// Crushers, darts, fireballs, fire bars and the draw budgets of the effects.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/channels.h"
#include "engine/frame.h"
#include "game/hazards.h"
#include "game/play_state.h"
#include "game/sfx.h"
#include "tests/services/audio_test_util.h"
#include "tests/game/game_fixture.h"
#include "tests/support/headless.h"

namespace {

void Fill(PlayingField& f, int c0, int c1, int row, int kind) {
  for (int c = c0; c <= c1; c++) f.Kind(c, row) = kind;
}

die Hazard(int type, int c, int r, int d = 0) {
  die h;
  h.t = type, h.x = 64 * c, h.y = 64 * r, h.d = d;
  return h;
}

// A player far from everything.
void PlayerAway(PlayWorld& w) {
  w.play.px = 30000, w.play.py = 100;
}

TEST(CrusherTest, FallsFastRisesSlowlyForever) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayerAway(*world);
  Fill(world->field, 0, 10, 2, KindBlock);  // ceiling
  Fill(world->field, 0, 10, 8, KindBlock);  // floor
  world->fx.hazards.push_back(Hazard(kCrusher, 3, 3));
  std::vector<int> topFrames;
  int bottomY = 0;
  for (int frame = 1; frame <= 600; frame++) {
    const die before = world->fx.hazards[0];
    HazardPass(*world, 1280, 960);
    const die& h = world->fx.hazards[0];
    const int dy = h.y - before.y;
    if (before.d >= 0 && h.d == -1) {
      bottomY = h.y;  // rested on the floor and already rose 3
    } else if (before.d == -1 && h.d == 1) {
      EXPECT_EQ(h.y, 192);  // snapped under the ceiling
      topFrames.push_back(frame);
    } else {
      EXPECT_EQ(dy, h.d == -1 ? -3 : 8) << "frame " << frame;
    }
  }
  EXPECT_EQ(bottomY, 448 - 3);
  ASSERT_GE(topFrames.size(), 3u);
  for (size_t i = 2; i < topFrames.size(); i++) {
    EXPECT_EQ(topFrames[i] - topFrames[i - 1], topFrames[1] - topFrames[0]);
  }
}

TEST(CrusherTest, TheFieldsEdgesTurnItRound) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayerAway(*world);
  Fill(world->field, 0, 10, 4, KindBlock);
  world->fx.hazards.push_back(Hazard(kCrusher, 3, 0, -1));  // top row, no ceiling
  world->fx.hazards.push_back(Hazard(kCrusher, 6, 63, 0));  // bottom row, no floor
  // Column 6 has the floor of row 4 as its ceiling.
  int lowest = 0;
  for (int frame = 0; frame < 1000; frame++) {
    HazardPass(*world, 1280, 960);
    ASSERT_GE(world->fx.hazards[0].y, 0);
    ASSERT_LE(world->fx.hazards[0].y, 192);
    ASSERT_GE(world->fx.hazards[1].y, 320);
    ASSERT_LE(world->fx.hazards[1].y, 63 * 64 - 3);
    lowest = std::max(lowest, world->fx.hazards[1].y);
  }
  EXPECT_EQ(lowest, 63 * 64 - 3);  // it turned at the bottom row and rose at once
}

// The column where a dart starting in cell (c, r) ends.
int DartEnd(PlayWorld& w, int type, int c, int r) {
  w.fx.hazards.assign(1, Hazard(type, c, r));
  for (int frame = 0; frame < 5000 && !w.fx.hazards.empty(); frame++) {
    const int x = w.fx.hazards[0].x;
    HazardPass(w, 1280, 960);
    if (w.fx.hazards.empty()) return (x + (type == kDartLeft ? -12 : 12)) / 64;
  }
  return -1;
}

TEST(DartTest, SolidCellsAndTheFieldsEdgesEndDarts) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayerAway(*world);
  PlayingField& f = world->field;
  f.Kind(2, 5) = KindLauncherRight;
  f.Kind(5, 5) = KindLauncherRight;
  f.Kind(9, 5) = KindLauncherLeft;
  f.Kind(12, 5) = KindBlock;
  f.Kind(7, 5) = KindLava;
  f.Kind(8, 5) = KindCoin;
  // Right darts pass right launchers, lava and coins; a left launcher stops them.
  EXPECT_EQ(DartEnd(*world, kDartRight, 2, 5), 9);
  // Left darts stop at any solid cell, right launchers included.
  EXPECT_EQ(DartEnd(*world, kDartLeft, 9, 5), 5);
  EXPECT_EQ(DartEnd(*world, kDartLeft, 1, 5), 0);  // reaching column 0 ends it at once
  EXPECT_EQ(DartEnd(*world, kDartRight, 3, 0), 3);  // row 0 likewise
  EXPECT_EQ(DartEnd(*world, kDartRight, 500, 9), 512);  // off the right edge
  // Its animation runs 0..7 and it hurts within 20 x 14 pixels.
  world->fx.hazards.assign(1, Hazard(kDartRight, 20, 20));
  world->play.px = 64 * 20 + 12 + 19, world->play.py = 64 * 20 + 64 + 13;
  HazardPass(*world, 1280, 960);
  EXPECT_EQ(world->play.hurt, 1);
  EXPECT_EQ(world->fx.hazards[0].d, 1);
  world->play.hurt = 0;
  world->play.px += 20;
  for (int i = 0; i < 7; i++) HazardPass(*world, 1280, 960);
  EXPECT_EQ(world->fx.hazards[0].d, 0);
}

TEST(FireballTest, OutOnlyInTheUpperHalfAndOnScreen) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayerAway(*world);
  world->fx.hazards.push_back(Hazard(kFireball, 5, 10));
  world->fx.hazards[0].ang = -60;
  int out = 0;
  for (int frame = 0; frame < 90; frame++) {
    const size_t embers = world->fx.embers.size();
    HazardPass(*world, 1280, 960);
    const bool threw = world->fx.embers.size() > embers;
    EXPECT_EQ(threw, SinDeg(world->fx.hazards[0].ang) <= 0) << "ang " << world->fx.hazards[0].ang;
    out += threw;
  }
  EXPECT_EQ(out, 46);  // 180..360 degrees in steps of 4, both ends included
  world->cam.camX = 20000;  // off screen: nothing
  world->fx.embers.clear();
  for (int frame = 0; frame < 90; frame++) HazardPass(*world, 1280, 960);
  EXPECT_TRUE(world->fx.embers.empty());
  EXPECT_EQ(SinDeg(180), 0);
  EXPECT_EQ(CosDeg(-90), 0);
}

TEST(FireballTest, WhooshesOnceACycleAsItLeavesTheLava) {
  UseHeadlessPlatform();
  const Sound whoosh = ConstantSound(1000, 100);
  ASSERT_NE(whoosh, 0);
  Assets().sounds[2] = whoosh;
  // Every phase a fireball can have against the 4-degree step; at phase 0 the
  // sine is exactly 0 at 180 degrees, the first frame out of the lava.
  for (int start : {0, 1, 2, 3, 30}) {
    auto world = NewWorld();
    PlayerAway(*world);
    world->fx.hazards.push_back(Hazard(kFireball, 5, 10));
    world->fx.hazards[0].ang = start;
    int whooshes = 0;
    bool wasOut = true;  // it starts out of the lava: no whoosh is owed before it dives
    for (int frame = 0; frame < 180; frame++) {  // two cycles
      const size_t embers = world->fx.embers.size();
      const int cursor = Sfx().cursor;
      HazardPass(*world, 1280, 960);
      const bool out = world->fx.embers.size() > embers;
      const bool whooshed = Sfx().cursor != cursor;
      EXPECT_EQ(whooshed, out && !wasOut) << "start " << start << " ang " << world->fx.hazards[0].ang;
      whooshes += whooshed;
      wasOut = out;
    }
    EXPECT_EQ(whooshes, 2) << "start " << start;
  }
  for (int i = kFirstSfxSlot; i < kSfxSlotsEnd; i++) {
    if (Channels().slot[i]) StopChannel(Channels().slot[i]);
    Channels().slot[i] = 0;
  }
  Assets().sounds[2] = 0;
  FreeSound(whoosh);
}

TEST(EffectsBudgetTest, GlowsAndEmbersAreDroppedFirst) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayerAway(*world);
  PlayingField& f = world->field;
  f.Kind(3, 3) = KindFireBar;
  f.Kind(6, 6) = KindLava;
  f.Kind(7, 6) = KindLava;
  FrameState& frame = Frame();
  const int saved[4] = {frame.drawLimit[0], frame.drawLimit[1], frame.drawLimit[2], frame.drawLimit[3]};
  struct Case { int limit2, limit3; int drawn1, drawn2, drawn3; };
  // One fire bar: 5 flames (budget 1), 5 glows plus 2 lava glows (budget 2),
  // and its 5 embers a frame (budget 3, drawn in the ember pass).
  for (const Case c : {Case{100, 100, 5, 7, 5}, Case{3, 0, 5, 3, 0}, Case{0, 2, 5, 0, 2}}) {
    world->fx.embers.clear();
    frame.drawLimit[1] = 100, frame.drawLimit[2] = c.limit2, frame.drawLimit[3] = c.limit3;
    BeginFrame(0);
    FireAndLavaPass(*world, 1280, 960);
    EmberPass(world->fx, world->cam.camX, world->cam.camY, 1);
    EXPECT_EQ(frame.drawCount[1], c.drawn1);
    EXPECT_EQ(frame.drawCount[2], c.drawn2);
    EXPECT_EQ(frame.drawCount[3], c.drawn3);
    EXPECT_EQ(world->fx.embers.size(), 5u);  // embers live whatever is drawn
  }
  // With flames off the embers still move but are not drawn.
  BeginFrame(0);
  frame.drawLimit[3] = 100;
  EmberPass(world->fx, 0, 0, 0);
  EXPECT_EQ(frame.drawCount[3], 0);
  std::copy(saved, saved + 4, frame.drawLimit);
}

}  // namespace
