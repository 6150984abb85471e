// The player's movement rules. They make the game's feel: every constant and
// the order of the steps matter.
#include "game/player.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_helpers.h"
#include "engine/services/random.h"
#include "game/game_images.h"
#include "game/play_state.h"
#include "game/popups.h"
#include "game/sfx.h"
#include "scores/controls.h"

namespace {

constexpr int kActionJump = 0, kActionLeft = 3, kActionRight = 5, kActionJumpAlt = 10;

int TowardZero(int v) { return v > 0 ? v - 1 : v < 0 ? v + 1 : 0; }

}  // namespace

PlayerInput ReadPlayerInput() {
  PlayerInput input;
  for (int set = 1; set <= 4; set++) {
    input.right[set - 1] = ControlDown(kActionRight, set);
    input.left[set - 1] = ControlDown(kActionLeft, set);
    input.jump[set - 1] = ControlDown(kActionJump, set) || ControlDown(kActionJumpAlt, set);
  }
  return input;
}

void AnimateAndDrawPlayer(PlayWorld& world) {
  PlayState& p = world.play;
  if (p.noRight && p.noLeft && p.moveState == 0) p.animTick = 0;
  if (p.moveState == 1 && p.animTick >= 21) p.animTick = 3;
  if ((p.moveState == 0 || p.moveState == 1) && p.groundTimer == 0) {
    if (p.vy < 0) p.animTick = 33;
    if (p.vy > 0) p.animTick = 36;
  }
  if (p.moveState == 2) {
    // Sliding faces away from the wall, ready to jump off it.
    if (p.wallKick < 0) p.facing = 1;
    if (p.wallKick > 0) p.facing = -1;
    p.animTick = std::min(p.animTick, 30);
  }
  SetScaleXY(p.facing == -1 ? -1.0f : 1.0f, 1.0f);
  const float x = (p.facing == -1 ? p.px + 64 : p.px - 64) - world.cam.camX;
  const float y = p.py - 128 - world.cam.camY;
  if (p.invulnerable > 0) {
    SetColourAlpha(0, 255, 255, 1);
    p.invulnerable--;
    if (p.invulnerable % 60 < 30) SetAlpha(0.4f);
  }
  DrawSprite(GameImg().imgPlayer, x, y, p.animTick / 3 + 8, 1);
  SetAlpha(1);
  p.drawnX = p.px;
  p.drawnY = p.py;
  p.drawnFrame = p.animTick / 3 + 8;
  p.drawnFacing = p.facing;
}

void MovePlayer(PlayState& p, const PlayerInput& input, int slowRun) {
  const bool slow = slowRun == 1;
  p.noRight = 1;
  p.noLeft = 1;
  p.moveState = 0;
  bool jumpIdle = true;
  p.px += p.vx;
  // Clamping before this frame's acceleration lets the top speed reach 13.5 (9 slow).
  p.vx = std::clamp(p.vx, -12.0f, 12.0f);
  if (slow && p.wallLock == 0) p.vx = std::clamp(p.vx, -8.0f, 8.0f);
  p.wallLock = TowardZero(p.wallLock);
  const float a = slow ? 1.0f : 1.5f;
  for (int s = 0; s < 4; s++) {
    if (input.right[s] && p.wallLock <= 0) {
      p.vx += a;
      p.noRight = 0;
      p.animTick++;
      p.moveState = 1;
      p.facing = 1;
    }
    if (input.left[s] && p.wallLock >= 0) {
      p.vx -= a;
      p.noLeft = 0;
      p.animTick++;
      p.moveState = 1;
      p.facing = -1;
    }
    if (!input.jump[s]) continue;
    jumpIdle = false;
    if (p.groundTimer > 0 && p.jumpArmed) {
      p.vy = -20;
      p.groundTimer = 0;
      p.jumpArmed = 0;
      PlaySfx(4, static_cast<float>(Rnd(1.4, 1.6)), 1, 0);
    }
    if (p.groundTimer < 0 && p.jumpArmed) {
      p.vy = slow ? -16.0f : -20.0f;
      p.groundTimer = 0;
      p.jumpArmed = 0;
      p.vx = static_cast<float>(p.wallKick);
      PlaySfx(4, static_cast<float>(Rnd(1.3, 1.5)), 1, 0);
      if (Rand(0, 2) == 1) PlaySfx(Rand(10, 14), 1, 1, 0);
      // Input back toward the wall just left is ignored for a while.
      if (p.wallKick > 0) {
        p.wallLock = slow ? -24 : -32;
        p.facing = 1;
      }
      if (p.wallKick < 0) {
        p.wallLock = slow ? 24 : 32;
        p.facing = -1;
      }
    }
  }
  if (p.noRight && p.vx > 0) p.vx = std::max(p.vx - 1, 0.0f);
  if (p.noLeft && p.vx < 0) p.vx = std::min(p.vx + 1, 0.0f);
  if (jumpIdle) p.jumpArmed = 1;
  p.px = std::clamp(p.px, 32.0f, static_cast<float>(kWorldWidth - 32));
  p.py = std::clamp(p.py, 0.0f, static_cast<float>(kWorldHeight));
  p.vy = std::min(p.vy + 1, slow ? 12.0f : 16.0f);
  p.groundTimer = TowardZero(p.groundTimer);
}

namespace {

// The player's mask (frame 7) centred on (probeX, probeY) against the tile
// mask centred on cell (c, r); positions are made whole after the camera.
bool MaskOnCell(const PlayWorld& w, int c, int r, float probeX, float probeY) {
  const GameImages& img = GameImg();
  return MasksOverlap(img.imgTiles, static_cast<int>(kCellSize * c + 32 - w.cam.camX),
                      static_cast<int>(kCellSize * r + 32 - w.cam.camY), 0, img.imgPlayer,
                      static_cast<int>(probeX - w.cam.camX), static_cast<int>(probeY - w.cam.camY),
                      7) != 0;
}

// A solid cell of the field touching the player's mask raised by 64 - offset.
bool TileTest(const PlayWorld& w, int c, int r, int offset) {
  if (!PlayingField::Inside(c, r) || !IsSolidKind(w.field.Kind(c, r))) return false;
  return MaskOnCell(w, c, r, w.play.px, w.play.py - 64 + offset);
}

void TouchWall(PlayState& p, int col, int kick, int facing) {
  p.px = static_cast<float>(kCellSize * col + 32);
  // On the ground (timer still above 1) a wall only stops the player.
  if (p.groundTimer > 1) return;
  p.groundTimer = -1;
  p.wallKick = kick;
  p.vy = std::min(p.vy, 6.0f);
  if (p.animTick < 24 || p.animTick > 32) {
    p.animTick = 24;
    p.facing = facing;
  }
  p.moveState = 2;
}

}  // namespace

void CollidePlayer(PlayWorld& w) {
  PlayState& p = w.play;
  const int col = static_cast<int>(std::floor(p.px / kCellSize));
  const int row = static_cast<int>(std::floor(p.py / kCellSize));
  if (p.vy > 0 && PlayingField::Inside(col, row) && IsSolidKind(w.field.Kind(col, row))) {
    // The first of these raised probes that touches the floor says how far
    // the feet sank into it.
    int snap = -10;
    for (int offset = -8; offset <= 12 && snap == -10; offset += 2) {
      if (TileTest(w, col, row, offset)) {
        snap = offset - 2;
        w.field.hits[PlayingField::Index(col, row)]++;
      }
    }
    if (snap > -10 && p.vy > 4) PlaySfx(4, static_cast<float>(Rnd(1, 1.3)), 1, 0);
    if (snap > -10) {
      p.py += snap;
      p.vy = 0;
      p.groundTimer = 4;
    }
  }
  if (p.vy < 0 && TileTest(w, col, row - 1, -4)) {
    p.vy = 0;
    p.py = static_cast<float>(kCellSize * row + 64);
  }
  p.py += p.vy;
  if (p.vx >= 0 && col + 1 < kFieldColumns) {
    if (TileTest(w, col + 1, row - 1, 2)) TouchWall(p, col, -12, 1);
    if (TileTest(w, col + 1, row, -2)) TouchWall(p, col, -12, 1);
  }
  if (p.vx <= 0 && col - 1 >= 0) {
    if (TileTest(w, col - 1, row - 1, 2)) TouchWall(p, col, 12, -1);
    if (TileTest(w, col - 1, row, -2)) TouchWall(p, col, 12, -1);
  }
  for (int r = row - 1; r <= row + 1; r++) {
    if (!PlayingField::Inside(col, r)) continue;
    int& kind = w.field.Kind(col, r);
    // Only coins and lava react, so only they need the mask test.
    if (kind != KindCoin && kind != KindLava) continue;
    if (!MaskOnCell(w, col, r, p.px, p.py - 64)) continue;
    if (kind == KindCoin) {
      AddScoreTo(p.score, 1, kCellSize * col + 32, kCellSize * r, 255, 255, 0);
      PlaySfx(1, 1, 1, 0);
      kind = KindEmpty;
    } else {
      p.hurt = 1;
    }
  }
}

void ResolveHurt(PlayState& p) {
  if (p.hurt && p.invulnerable == 0) {
    PlaySfx(Rand(15, 16), 1, 1, 0);
    p.lives--;
    p.invulnerable = 300;
    if (p.lives == 0) p.endCode = 1;
  } else if (p.hurt && p.invulnerable > 0 && Rand(1, 20) == 1) {
    PlaySfx(Rand(10, 16), 1, 1, 0);
  }
  p.hurt = 0;
}
