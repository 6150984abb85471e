// A saved play, restored, plays on exactly as the uninterrupted one.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/services/random.h"
#include "game/play.h"
#include "game/play_snapshot.h"
#include "tests/game/game_fixture.h"

namespace {

// Right with jumps now and then, and back left for a while.
PlayerInput InputAt(long frame) {
  // Left only on frames 241 to 299 of every 300 (frame % 300 > 240), right otherwise; jump is held
  // on the first 12 frames of every 37.
  const bool left = frame % 300 > 240;
  return Hold(!left, left, frame % 37 < 12);
}

void PlayFrames(PlayWorld& world, int frames) {
  // Input is keyed to the world's own frame counter rather than to i, so a restored world carrying
  // its saved frame count continues the same input sequence as the uninterrupted one.
  for (int i = 0; i < frames; i++) Step(world, InputAt(world.play.frames));
}

// Field-by-field equality with the failing part named.
::testing::AssertionResult SamePlay(const PlayWorld& a, const PlayWorld& b) {
  const PlayState &p = a.play, &q = b.play;
  // best is an array, so it is compared bytewise over its whole size with memcmp rather than with
  // ==.
  const bool sameState =
      p.px == q.px && p.py == q.py && p.vx == q.vx && p.vy == q.vy && p.facing == q.facing &&
      p.animTick == q.animTick && p.moveState == q.moveState && p.noRight == q.noRight &&
      p.noLeft == q.noLeft && p.groundTimer == q.groundTimer && p.wallKick == q.wallKick &&
      p.wallLock == q.wallLock && p.jumpArmed == q.jumpArmed && p.hurt == q.hurt &&
      p.invulnerable == q.invulnerable && p.lives == q.lives && p.endCode == q.endCode &&
      p.score == q.score && p.coinsTotal == q.coinsTotal && p.badgeCount == q.badgeCount &&
      std::memcmp(p.best, q.best, sizeof p.best) == 0 && p.frames == q.frames;
  if (!sameState) return ::testing::AssertionFailure() << "player differs";
  if (a.field.kind != b.field.kind || a.field.angle != b.field.angle ||
      a.field.spin != b.field.spin || a.field.hits != b.field.hits) {
    return ::testing::AssertionFailure() << "field differs";
  }
  // std::equal with four iterators also fails when the two lists differ in length, so an extra or
  // missing hazard, piece or ember counts as a difference.
  auto sameHazard = [](const die& x, const die& y) {
    return x.x == y.x && x.y == y.y && x.ang == y.ang && x.t == y.t && x.d == y.d &&
           x.anim == y.anim;
  };
  auto samePiece = [](const ick& x, const ick& y) {
    return x.x == y.x && x.y == y.y && x.xs == y.xs && x.ys == y.ys && x.n == y.n &&
           x.rot == y.rot && x.rotgo == y.rotgo && x.alp == y.alp;
  };
  auto sameEmber = [](const me& x, const me& y) {
    return x.x == y.x && x.y == y.y && x.n == y.n && x.rot == y.rot && x.rotgo == y.rotgo &&
           x.size == y.size && x.alp == y.alp;
  };
  if (!std::equal(a.fx.hazards.begin(), a.fx.hazards.end(), b.fx.hazards.begin(),
                  b.fx.hazards.end(), sameHazard)) {
    return ::testing::AssertionFailure() << "hazards differ";
  }
  if (!std::equal(a.fx.debris.begin(), a.fx.debris.end(), b.fx.debris.begin(), b.fx.debris.end(),
                  samePiece)) {
    return ::testing::AssertionFailure() << "brick pieces differ";
  }
  if (!std::equal(a.fx.embers.begin(), a.fx.embers.end(), b.fx.embers.begin(), b.fx.embers.end(),
                  sameEmber)) {
    return ::testing::AssertionFailure() << "embers differ";
  }
  if (a.cam.camX != b.cam.camX || a.cam.camY != b.cam.camY ||
      a.cam.leadFraction != b.cam.leadFraction) {
    return ::testing::AssertionFailure() << "camera differs";
  }
  return ::testing::AssertionSuccess();
}

// saveAt is the number of frames played before saving; runOn is the number played afterwards, both
// by the straight world and by each restored one.
struct Case {
  const char* name;
  int saveAt, runOn;
};

TEST(PlaySnapshotTest, RestoredPlayRunsOnLikeTheUninterruptedOne) {
  if (!GraphicsServiceReady()) GTEST_SKIP() << "needs the graphics service";
  InstallFixtureImages();
  const Case cases[] = {
      {"before the first frame", 0, 400},
      {"mid-run, bricks crumbling", 230, 500},
      {"late, after hits", 900, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto straight = StartedWorld(kBusyLevel);
    // The seed is set before the start is captured and before any frame. RndState is global, so
    // the equality checks after the restored runs only hold if restoring also puts the generator
    // back to its state at the save point.
    SeedRnd(777);
    // PlayStart holds the world before its first frame; the compact snapshot records only the
    // differences from it, and Restore rebuilds the saved world from the same start.
    const PlayStart start(*straight);
    PlayFrames(*straight, c.saveAt);
    const PlaySnapshot whole = SavePlay(*straight);
    const CompactPlaySnapshot compact = start.Save(*straight);
    PlayFrames(*straight, c.runOn);
    const uint64_t rndAfter = RndState();

    // Restored over a world that has moved on, and over an empty one.
    auto again = StartedWorld(kBusyLevel);
    // The target first plays 50 frames of its own, so RestorePlay must overwrite every compared
    // field rather than rely on a fresh world.
    PlayFrames(*again, 50);
    RestorePlay(whole, *again);
    PlayFrames(*again, c.runOn);
    EXPECT_TRUE(SamePlay(*straight, *again)) << "whole snapshot";
    EXPECT_EQ(rndAfter, RndState());

    auto fresh = NewWorld();
    start.Restore(compact, *fresh);
    PlayFrames(*fresh, c.runOn);
    EXPECT_TRUE(SamePlay(*straight, *fresh)) << "compact snapshot";
    EXPECT_EQ(rndAfter, RndState());
    // The compact form stores only what the frames changed beyond turning.
    EXPECT_LT(compact.changes.size(), 64u);
    // With saveAt 0 nothing has changed since the start, so the compact snapshot may be empty;
    // only later save points must record changes.
    if (c.saveAt > 0) {
      EXPECT_FALSE(compact.changes.empty());
    }
  }
}

}  // namespace
