// Crushers, darts, fireballs, fire bars and the draw budgets of the effects.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/frame.h"
#include "engine/services/graphics.h"
#include "game/game_images.h"
#include "game/hazards.h"
#include "game/play_state.h"
#include "game/player.h"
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
  // Its animation runs 0..7.
  world->fx.hazards.assign(1, Hazard(kDartRight, 20, 20));
  HazardPass(*world, 1280, 960);
  EXPECT_EQ(world->fx.hazards[0].d, 1);
  for (int i = 0; i < 7; i++) HazardPass(*world, 1280, 960);
  EXPECT_EQ(world->fx.hazards[0].d, 0);
}

// One sprite of a hazard as the passes draw it: a 64 x 64 frame at its
// top-left corner (world pixels), scaled and turned about its centre.
struct Drawn {
  const Image* image;
  int frame;
  float left, top, scale, turn;
};

enum Side { kLeft, kRight, kAbove, kBelow };

struct HurtZoneCase {
  const char* hazard;
  std::function<void(PlayWorld&)> place;  // puts the hazard in an empty world
  std::vector<Drawn> drawn;               // where the frame after that shows it
  float aimX, aimY;                       // a point amid its drawn pixels
  std::vector<Side> sides;                // the sides he is tested from
};

// The hero's mask, drawn with his feet at (px, py), touches the drawing.
bool TouchesDrawing(const std::vector<Drawn>& drawn, float px, float py) {
  for (const Drawn& d : drawn) {
    const float half = 32 * d.scale;
    if (MasksOverlapScaled(*d.image, static_cast<int>(d.left + half), static_cast<int>(d.top + half),
                           d.frame, d.turn, d.scale, d.scale, GameImg().imgPlayer,
                           static_cast<int>(px), static_cast<int>(py - 64), 7, 0, 1, 1)) {
      return true;
    }
  }
  return false;
}

// Whether one frame of the hazard's passes, with the hero's feet at (px, py), hurts him.
bool Hurts(const HurtZoneCase& c, float px, float py) {
  auto world = NewWorld();
  c.place(*world);
  world->play.px = px, world->play.py = py;
  HazardPass(*world, 1280, 960);
  FireAndLavaPass(*world, 1280, 960);
  world->play.vx = world->play.vy = 0;
  CollidePlayer(*world);  // lava
  return world->play.hurt != 0;
}

TEST(HurtZoneTest, HazardsHurtWhereTheirDrawingsTouchTheHero) {
  ASSERT_TRUE(GraphicsServiceReady());
  const GameImages saved = GameImg();
  InstallShippedImages();
  const GameImages& g = GameImg();
  auto hazard = [](int type, int x, int y, int ang) {
    return [=](PlayWorld& w) {
      die h;
      h.t = type, h.x = x, h.y = y, h.ang = ang;
      w.fx.hazards.assign(1, h);
    };
  };
  auto cell = [](int kind, int angle) {
    return [=](PlayWorld& w) {
      w.field.Kind(10, 10) = kind;
      w.field.angle[PlayingField::Index(10, 10)] = angle;
    };
  };
  // The fire bar of cell (10, 10) at angle a: five flames 32 apart from the cell's centre.
  auto bar = [&](int a) {
    std::vector<Drawn> flames;
    for (int k = 1; k <= 5; k++) {
      const int fx = static_cast<int>(672 + SinDeg(a) * 32 * k);
      const int fy = static_cast<int>(672 - CosDeg(a) * 32 * k);
      flames.push_back({&g.imgFlame, k + 1, fx - 32.0f, fy - 32.0f, 1, 20.0f * k - a});
    }
    return flames;
  };
  const std::vector<Side> all = {kLeft, kRight, kAbove, kBelow};
  const std::vector<HurtZoneCase> cases = {
      // At the top of its path, 256 above its lava cell, drawn at half size.
      {"fireball", hazard(kFireball, 640, 640, 266), {{&g.imgFlame, 1, 656, 400, 0.5f, 0}}, 672, 416, all},
      // Falling 8 a frame, drawn where it has fallen to.
      {"crusher", hazard(kCrusher, 640, 320, 0), {{&g.imgTiles, 8, 640, 328, 1, 0}}, 672, 360, all},
      // Darts fly 12 a frame along the top of their frame.
      {"dart flying right", hazard(kDartRight, 640, 640, 0), {{&g.imgDart, 1, 652, 640, 1, 0}}, 684, 650, all},
      {"dart flying left", hazard(kDartLeft, 640, 640, 0), {{&g.imgDart, 9, 628, 640, 1, 0}}, 660, 650, all},
      {"fire bar upright", cell(KindFireBar, 5), bar(5), 686, 512, {kLeft, kRight, kAbove}},
      {"fire bar level", cell(KindFireBar, 90), bar(90), 832, 672, {kRight, kAbove, kBelow}},
      // Lava is tested in the column of his feet only, so only from above and below.
      {"lava", cell(KindLava, 0), {{&g.imgTiles, 2, 640, 640, 1, 0}}, 672, 672, {kAbove, kBelow}},
  };
  const char* sideNames[] = {"left", "right", "above", "below"};
  for (const HurtZoneCase& c : cases) {
    for (const Side side : c.sides) {
      const float ux = side == kLeft ? -1 : side == kRight ? 1 : 0;
      const float uy = side == kAbove ? -1 : side == kBelow ? 1 : 0;
      // His body's middle (px, py - 32) comes in toward the aim point until his
      // mask touches the drawing: 1 pixel of overlap.
      auto feetX = [&](int t) { return c.aimX + ux * t; };
      auto feetY = [&](int t) { return c.aimY + uy * t + 32; };
      int touch = 200;
      while (touch > 0 && !TouchesDrawing(c.drawn, feetX(touch), feetY(touch))) touch--;
      ASSERT_GT(touch, 0) << c.hazard << " from " << sideNames[side];
      EXPECT_TRUE(Hurts(c, feetX(touch - 4), feetY(touch - 4)))
          << c.hazard << ": 5 pixels into its drawing from " << sideNames[side];
      EXPECT_FALSE(Hurts(c, feetX(touch + 5), feetY(touch + 5)))
          << c.hazard << ": 5 pixels clear of its drawing " << sideNames[side];
    }
  }
  GameImg() = saved;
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
