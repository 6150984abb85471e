// Fireballs, crushers, darts, fire bars and lava glow.
#include "game/hazards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/draw_helpers.h"
#include "engine/services/random.h"
#include "game/game_images.h"
#include "game/play_state.h"
#include "game/sfx.h"

namespace {

const std::array<float, 360>& SineTable() {
  static const std::array<float, 360> table = [] {
    std::array<float, 360> t{};
    for (int d = 0; d < 360; d++) t[d] = static_cast<float>(std::sin(d * M_PI / 180.0));
    // The quarter points exactly, so "sin <= 0" holds at 0 and 180 degrees.
    t[0] = 0, t[90] = 1, t[180] = 0, t[270] = -1;
    return t;
  }();
  return table;
}

int Wrap360(int degrees) {
  int d = degrees % 360;
  return d < 0 ? d + 360 : d;
}

void WhiteOpaque(float scale, int blend) {
  SetScaleXY(scale);
  SetBlend(blend);
  SetColor(255, 255, 255);
  SetAlpha(1);
}

}  // namespace

float SinDeg(int degrees) { return SineTable()[Wrap360(degrees)]; }
float CosDeg(int degrees) { return SineTable()[Wrap360(degrees + 90)]; }

namespace {

// The player's mask where he is drawn, as the field tests place it.
int PlayerScreenX(const PlayWorld& w) { return static_cast<int>(w.play.px - w.cam.camX); }
int PlayerScreenY(const PlayWorld& w) { return static_cast<int>(w.play.py - 64 - w.cam.camY); }

void Fireball(PlayWorld& w, die& h, int screenWidth, int screenHeight) {
  const GameImages& img = GameImg();
  const float camX = w.cam.camX, camY = w.cam.camY;
  WhiteOpaque(0.5f, AlphaBlend);
  const float s = SinDeg(h.ang);
  const int sx = static_cast<int>(h.x - camX + 16);
  const int sy = static_cast<int>(h.y + 256 * s - camY + 16);
  // Only the upper half of its path is out of the lava.
  if (!OnScreen(sx, sy, 64, screenWidth, screenHeight) || s > 0) return;
  const int phase = h.ang % 360;
  if (phase >= 178 && phase <= 184) PlaySfx(2, 1, 1, 0);
  DrawSprite(img.imgFlame, sx, sy, Rand(1, 15), 1);
  AddEmber(w.fx, sx + camX + 48, sy + camY + 48, 1);
  if (MasksOverlapScaled(img.imgFlame, sx + 16, sy + 16, Rand(1, 15), 0, 0.5f, 0.5f,
                         img.imgPlayer, PlayerScreenX(w), PlayerScreenY(w), 7, 0, 1, 1)) {
    w.play.hurt = 1;
  }
  SetScaleXY(2);
  SetAlpha(0.3f);
  DrawSprite(img.imgFlame, sx - 48, sy - 48, Rand(1, 15), 1);
}

void Crusher(PlayWorld& w, die& h, int screenWidth, int screenHeight) {
  const GameImages& img = GameImg();
  const float camX = w.cam.camX, camY = w.cam.camY;
  WhiteOpaque(1, MaskBlend);
  const int col = h.x / kCellSize, row = h.y / kCellSize;
  int sx = static_cast<int>(h.x - camX), sy = static_cast<int>(h.y - camY);
  if (h.d == 0 || h.d == 1) {
    h.y += 8;
    // Both masks sit 64 pixels left of where they are drawn, so they meet
    // where the drawings meet.
    if (OnScreen(sx, sy, 64, screenWidth, screenHeight) &&
        MasksOverlap(img.imgTiles, static_cast<int>(h.x - 32 - camX),
                     static_cast<int>(h.y + 32 - camY), 8, img.imgPlayer,
                     static_cast<int>(w.play.px - 64 - camX), PlayerScreenY(w), 7)) {
      w.play.hurt = 1;
    }
    if (SolidCell(w.field, col, row + 1)) h.d = -1, h.y = kCellSize * row;
    if (SolidCell(w.field, col, row)) h.d = -1, h.y = kCellSize * row;
  }
  if (h.d == -1) {
    h.y -= 3;
    if (SolidCell(w.field, col, row - 1) && h.y % kCellSize <= 8) h.d = 1, h.y = kCellSize * row;
    if (SolidCell(w.field, col, row)) h.d = 1, h.y = kCellSize * row;
  }
  sx = static_cast<int>(h.x - camX), sy = static_cast<int>(h.y - camY);
  if (OnScreen(sx, sy, 64, screenWidth, screenHeight)) DrawSprite(img.imgTiles, sx, sy, 8, 1);
}

// Returns true when the dart is spent.
bool Dart(PlayWorld& w, die& h, int screenWidth, int screenHeight) {
  WhiteOpaque(1, MaskBlend);
  h.x += h.t == kDartLeft ? -12 : 12;
  if (++h.d == 8) h.d = 0;
  const int col = h.x / kCellSize, row = h.y / kCellSize;
  const int sx = static_cast<int>(h.x - w.cam.camX), sy = static_cast<int>(h.y - w.cam.camY);
  const int frame = h.t == kDartLeft ? h.d + 8 : h.d;
  if (OnScreen(sx, sy, 64, screenWidth, screenHeight)) DrawSprite(GameImg().imgDart, sx, sy, frame, 1);
  bool spent = true;  // column 0, row 0 and anything outside end a dart
  if (col > 0 && col < kFieldColumns && row > 0 && row < kFieldRows) {
    const int kind = w.field.Kind(col, row);
    // A right-moving dart starts inside its own launcher and passes through others.
    spent = IsSolidKind(kind) && !(h.t == kDartRight && kind == KindLauncherRight);
  }
  // The dart's pixels as drawn (its frame's corner at x, y): a box about
  // the corner would miss the shaft and the tip of a right-moving dart.
  if (MasksOverlap(GameImg().imgDart, sx + 32, sy + 32, frame, GameImg().imgPlayer,
                   PlayerScreenX(w), PlayerScreenY(w), 7)) {
    w.play.hurt = 1;
  }
  return spent;
}

void FireBar(PlayWorld& w, int sx, int sy, int a) {
  const GameImages& img = GameImg();
  const float camX = w.cam.camX, camY = w.cam.camY;
  const float s = SinDeg(a), c = CosDeg(a);
  const int probeX = static_cast<int>(w.play.px - camX), probeY = static_cast<int>(w.play.py - camY - 64);
  for (int k = 1; k <= 5; k++) {
    const int fx = static_cast<int>(sx + 32 + s * 32 * k);
    const int fy = static_cast<int>(sy + 32 - c * 32 * k);
    AddEmber(w.fx, fx + camX + 32, fy + camY + 32, 1);
    SetScaleXY(1);
    SetBlend(MaskBlend);
    SetAlpha(1);
    const float turn = static_cast<float>(20 * k - a);
    SetAngle(turn);
    DrawSprite(img.imgFlame, fx - 32, fy - 32, k + 1, 1);
    SetAngle(0);
    // The flame turned as it is drawn: upright, its mask is up to 8 pixels off.
    if (MasksOverlapScaled(img.imgFlame, fx, fy, k + 1, turn, 1, 1, img.imgPlayer, probeX, probeY, 7,
                           0, 1, 1)) {
      w.play.hurt = 1;
    }
    SetScaleXY(3);
    SetBlend(AlphaBlend);
    SetAlpha(0.2f);
    SetAngle(0);
    DrawSprite(img.imgFlame, fx - 96, fy - 96, Rand(1, 15), 2);
    SetScaleXY(1);
    SetBlend(MaskBlend);
    SetAlpha(1);
  }
}

void LavaGlow(int sx, int sy) {
  const float s = static_cast<float>(Rnd(2, 3));
  SetScaleXY(s, s);
  SetBlend(AlphaBlend);
  SetAngle(0);
  SetAlpha(static_cast<float>(Rnd(0.1, 0.3)));
  DrawSprite(GameImg().imgFlame, static_cast<int>(sx - 32 * s), static_cast<int>(sy - 32 * s), 0, 2);
  SetScaleXY(1);
  SetBlend(MaskBlend);
  SetAlpha(1);
}

}  // namespace

void HazardPass(PlayWorld& world, int screenWidth, int screenHeight) {
  std::vector<die>& hazards = world.fx.hazards;
  // Indexing, not iterators: nothing here appends, but the walk removes.
  size_t kept = 0;
  for (size_t i = 0; i < hazards.size(); i++) {
    die& h = hazards[i];
    h.ang += 4;
    if (h.ang >= 1440) h.ang -= 1440;
    bool spent = false;
    switch (h.t) {
      case kFireball: Fireball(world, h, screenWidth, screenHeight); break;
      case kCrusher: Crusher(world, h, screenWidth, screenHeight); break;
      case kDartLeft:
      case kDartRight: spent = Dart(world, h, screenWidth, screenHeight); break;
      default: break;
    }
    if (!spent) hazards[kept++] = h;
  }
  hazards.resize(kept);
}

void FireAndLavaPass(PlayWorld& world, int screenWidth, int screenHeight) {
  const float camX = world.cam.camX, camY = world.cam.camY;
  // The cells within 200 pixels of the screen: whole columns and rows.
  int rowY[kFieldRows];
  bool rowNear[kFieldRows];
  for (int r = 0; r < kFieldRows; r++) {
    rowY[r] = static_cast<int>(static_cast<float>(kCellSize * r) - camY);
    rowNear[r] = -200 < rowY[r] && rowY[r] < screenHeight + 200;
  }
  for (int c = 0; c < kFieldColumns; c++) {
    const int sx = static_cast<int>(static_cast<float>(kCellSize * c) - camX);
    if (!(-200 < sx && sx < screenWidth + 200)) continue;
    for (int r = 0; r < kFieldRows; r++) {
      if (!rowNear[r]) continue;
      const int i = PlayingField::Index(c, r);
      const int kind = world.field.kind[i];
      if (kind == KindFireBar) FireBar(world, sx, rowY[r], world.field.angle[i]);
      else if (kind == KindLava) LavaGlow(sx, rowY[r]);
    }
  }
}
