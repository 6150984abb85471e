// The player's rules as short scripted scenarios.
#include <gtest/gtest.h>

#include <cmath>

#include "game/play.h"
#include "game/player.h"
#include "game/play_state.h"
#include "tests/game/game_fixture.h"
#include "tests/support/headless.h"

namespace {

const PlayerInput kNone = Hold(false, false, false);
const PlayerInput kJump = Hold(false, false, true);
const PlayerInput kLeft = Hold(false, true, false);
const PlayerInput kRight = Hold(true, false, false);

// A player standing on the ground, jump released last frame.
PlayState Standing() {
  PlayState p;
  p.px = 500, p.py = 640;
  p.groundTimer = 4;
  p.jumpArmed = 1;
  p.lives = 5;
  return p;
}

TEST(MovementTest, HoldingJumpJumpsOnceUntilReleased) {
  UseHeadlessPlatform();
  PlayState p = Standing();
  MovePlayer(p, kJump, 0);
  EXPECT_EQ(p.vy, -19);  // -20 and this frame's gravity
  // Back on the ground with jump still held: no second jump.
  p.groundTimer = 4, p.vy = 0;
  MovePlayer(p, kJump, 0);
  EXPECT_EQ(p.vy, 1);
  // One frame released re-arms it.
  p.groundTimer = 4, p.vy = 0;
  MovePlayer(p, kNone, 0);
  p.groundTimer = 4, p.vy = 0;
  MovePlayer(p, kJump, 0);
  EXPECT_EQ(p.vy, -19);
}

TEST(MovementTest, AGroundJumpWorksForFourFramesAfterLeavingTheGround) {
  UseHeadlessPlatform();
  for (int late = 1; late <= 6; late++) {
    PlayState p = Standing();  // the landing of the last ground frame left 4
    for (int k = 1; k < late; k++) MovePlayer(p, kNone, 0);
    MovePlayer(p, kJump, 0);
    EXPECT_EQ(p.vy < 0, late <= 4) << "jump on frame " << late << " after the ground";
  }
}

TEST(MovementTest, SpeedsAccelerationAndDeceleration) {
  UseHeadlessPlatform();
  struct Case { int slow; float top, clamp; };
  for (const Case c : {Case{0, 13.5f, 12}, Case{1, 9.0f, 8}}) {
    PlayState p = Standing();
    for (int i = 0; i < 40; i++) MovePlayer(p, kRight, c.slow);
    EXPECT_EQ(p.vx, c.top) << "slow " << c.slow;
    MovePlayer(p, kNone, c.slow);  // clamped, then slowed by 1
    EXPECT_EQ(p.vx, c.clamp - 1) << "slow " << c.slow;
  }
  // Left and right together cancel; two animation steps; facing left.
  PlayState p = Standing();
  p.vx = 3;
  const int tick = p.animTick;
  MovePlayer(p, Hold(true, true, false), 0);
  EXPECT_EQ(p.vx, 3);
  EXPECT_EQ(p.animTick, tick + 2);
  EXPECT_EQ(p.facing, -1);
  EXPECT_EQ(p.moveState, 1);
}

// Frames after a wall jump during which input toward the wall is ignored.
int LockedFrames(int wallKick, int slow) {
  PlayState p = Standing();
  p.groundTimer = -1;
  p.wallKick = wallKick;
  MovePlayer(p, kJump, slow);
  // The kick less a frame of slowing; in slow mode it outlasts the 8 clamp while locked.
  EXPECT_EQ(p.vx, wallKick > 0 ? wallKick - 1 : wallKick + 1);
  EXPECT_EQ(p.vy, (slow ? -16 : -20) + 1);
  if (slow) {
    PlayState next = p;
    MovePlayer(next, kNone, slow);
    EXPECT_EQ(std::fabs(next.vx), 10);
  }
  EXPECT_EQ(p.facing, wallKick > 0 ? 1 : -1);
  const PlayerInput toward = wallKick > 0 ? kLeft : kRight;
  const PlayerInput away = wallKick > 0 ? kRight : kLeft;
  int locked = 0;
  for (int frame = 1; frame <= 40; frame++) {
    PlayState away_p = p;
    MovePlayer(away_p, away, slow);
    EXPECT_EQ(away_p.moveState, 1) << "input away from the wall works at once";
    MovePlayer(p, toward, slow);
    if (p.moveState == 1) break;
    locked++;
  }
  return locked;
}

TEST(MovementTest, WallJumpLocksInputTowardTheWall) {
  UseHeadlessPlatform();
  // Counting the jump's own frame the lock lasts 32 frames (24 slow).
  EXPECT_EQ(LockedFrames(12, 0), 31);
  EXPECT_EQ(LockedFrames(-12, 0), 31);
  EXPECT_EQ(LockedFrames(12, 1), 23);
  EXPECT_EQ(LockedFrames(-12, 1), 23);
}

TEST(MovementTest, ClampsAndGravity) {
  UseHeadlessPlatform();
  PlayState p = Standing();
  p.px = 10, p.py = 5000, p.vy = 15.5f;
  MovePlayer(p, kNone, 0);
  EXPECT_EQ(p.px, 32);
  EXPECT_EQ(p.py, 4096);
  EXPECT_EQ(p.vy, 16);
  p.vy = 11.5f;
  MovePlayer(p, kNone, 1);
  EXPECT_EQ(p.vy, 12);
  p.px = 40000;
  MovePlayer(p, kNone, 0);
  EXPECT_EQ(p.px, 32736);
}

TEST(HurtTest, ALifeThenProtectionForThreeHundredFrames) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayState& p = world->play;
  p.lives = 3;
  std::vector<int> lost;
  for (int frame = 0; frame < 700; frame++) {
    AnimateAndDrawPlayer(*world);  // ages the protection
    p.hurt = 1;                    // standing in lava
    const int before = p.lives;
    ResolveHurt(p);
    EXPECT_EQ(p.hurt, 0);
    if (p.lives != before) lost.push_back(frame);
  }
  EXPECT_EQ(lost, (std::vector<int>{0, 300, 600}));
  EXPECT_EQ(p.lives, 0);
  EXPECT_EQ(p.endCode, 1);
}

TEST(PlayerFieldTest, LandingStandingAndCrumblingABrick) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallFixtureImages();
  auto world = StartedWorld({
      "........",
      "..S.....",
      "..b.....",
      "########",
  });
  PlayState& p = world->play;
  EXPECT_EQ(p.py, 128);  // feet on the brick's top
  for (int i = 0; i < 3; i++) Step(*world, kNone);
  EXPECT_EQ(p.py, 128);
  EXPECT_EQ(p.vy, 0);
  EXPECT_EQ(p.groundTimer, 4);
  // Sixteen frames of standing make the brick disappear; then he falls onto the floor.
  for (int i = 0; i < 40; i++) Step(*world, kNone);
  EXPECT_EQ(world->field.Kind(2, 2), KindEmpty);
  EXPECT_EQ(p.py, 192);
  EXPECT_EQ(p.groundTimer, 4);
}

TEST(PlayerFieldTest, RunningIntoAWallOnTheGroundStopsWithoutSliding) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallFixtureImages();
  auto world = StartedWorld({
      "........",
      "......#.",
      "..S...#.",
      "########",
  });
  PlayState& p = world->play;
  // The wall puts him back on the middle of his column whenever his mask
  // reaches it; on the ground that never starts a slide.
  int pushedBack = 0;
  for (int i = 0; i < 30; i++) {
    Step(*world, kRight);
    EXPECT_LT(p.px + 18, 6 * 64) << "frame " << i;
    EXPECT_NE(p.moveState, 2) << "frame " << i;
    EXPECT_EQ(p.groundTimer, 4) << "frame " << i;
    EXPECT_EQ(p.py, 192) << "frame " << i;
    pushedBack += p.px == 5 * 64 + 32;
  }
  EXPECT_GE(pushedBack, 5);
}

TEST(PlayerFieldTest, WallSlideAndWallJump) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallFixtureImages();
  auto world = StartedWorld({
      "....#...",
      "....#...",
      "....#...",
      "....#...",
      "....#...",
      "....#...",
      "..S.#...",
      "########",
  });
  PlayState& p = world->play;
  Step(*world, kNone);
  // Jump and hold right: in the air the wall starts a slide, at most 6 down a frame.
  Step(*world, Hold(true, false, true));
  bool slid = false;
  for (int i = 0; i < 30 && !slid; i++) {
    Step(*world, kRight);
    slid = p.moveState == 2;
  }
  ASSERT_TRUE(slid);
  EXPECT_EQ(p.px, 3 * 64 + 32);
  EXPECT_EQ(p.groundTimer, -1);
  EXPECT_EQ(p.wallKick, -12);
  EXPECT_LE(p.vy, 6);
  Step(*world, Hold(true, false, true));
  EXPECT_EQ(p.vx, -12 + 1);  // the kick, less a frame of slowing (no left input)
  EXPECT_EQ(p.wallLock, 32);
  EXPECT_EQ(p.facing, -1);
  EXPECT_LT(p.vy, 0);
}

TEST(PlayerFieldTest, CoinAndLavaInTheSameFrameCountAndHurt) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallFixtureImages();
  auto world = StartedWorld({
      "..S.....",
      "........",
      "..o.....",
      "..L.....",
      "..#.o...",
  });
  PlayState& p = world->play;
  EXPECT_EQ(p.coinsTotal, 2);
  // Falling with the feet in the lava cell and the body in the coin's.
  p.py = 200, p.vy = 1;
  Step(*world, kNone);
  EXPECT_EQ(p.score, 1);
  EXPECT_EQ(p.lives, 4);
  EXPECT_EQ(p.invulnerable, 300);
  EXPECT_EQ(world->field.Kind(2, 2), KindEmpty);
  EXPECT_EQ(p.endCode, 0);
}

}  // namespace
