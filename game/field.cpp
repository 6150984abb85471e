// Reading the level image, and the per-frame pass over the field's cells.
#include "game/field.h"

#include <algorithm>

#include "engine/draw_helpers.h"
#include "engine/services/log.h"
#include "game/effects.h"
#include "game/game_images.h"
#include "game/sfx.h"

int IsSolidKind(int kind) { return kind == KindEmpty || kind == KindLava || kind == KindCoin ? 0 : 1; }

int SolidCell(const PlayingField& field, int c, int r) {
  if (!PlayingField::Inside(c, r)) return 1;
  return IsSolidKind(field.Kind(c, r));
}

LevelInfo LoadLevel(PlayingField& field, EffectState& fx, const std::string& path) {
  Pixmap pixmap = LoadPixmap(path);
  if (pixmap == 0) {
    WriteLog("\tCould not load " + path);
    return {};
  }
  LevelInfo info = LoadLevelPixmap(field, fx, pixmap);
  FreePixmap(pixmap);
  return info;
}

namespace {

// A colour reduced to the top four bits of each channel, as 0xRGB.
constexpr int Colour(int r, int g, int b) { return r << 8 | g << 4 | b; }

// The angles and spins every cell starts a level with, whatever the image:
// made once, so that a load copies them instead of walking the whole field.
struct StartGrids {
  std::vector<int> angle, spin;
  StartGrids() : angle(kFieldColumns * kFieldRows), spin(kFieldColumns * kFieldRows, 4) {
    for (int c = 0; c < kFieldColumns; c++) {
      for (int r = 0; r < kFieldRows; r++) angle[PlayingField::Index(c, r)] = 45 * c + 45 * r;
    }
  }
};

void AddHazard(EffectState& fx, int type, int x, int y, int ang) {
  die hazard;
  hazard.t = type;
  hazard.x = x;
  hazard.y = y;
  hazard.ang = ang;
  fx.hazards.push_back(hazard);
}

}  // namespace

LevelInfo LoadLevelPixmap(PlayingField& field, EffectState& fx, Pixmap pixmap) {
  LevelInfo info;
  if (pixmap == 0) return info;
  // Only the part of the image inside the field is read; a smaller image
  // leaves the kinds of the cells it does not cover as they were.
  const int stride = PixmapWidth(pixmap);
  const int width = std::min(stride, kFieldColumns);
  const int height = std::min(PixmapHeight(pixmap), kFieldRows);
  const std::vector<uint32_t> pixels = PixmapPixels(pixmap);
  static const StartGrids start;
  field.angle = start.angle;
  field.spin = start.spin;
  for (int c = 0; c < width; c++) {
    for (int r = 0; r < height; r++) {
      const int i = PlayingField::Index(c, r);
      const uint32_t argb = pixels[size_t(r) * stride + c];
      const int colour = Colour(argb >> 20 & 15, argb >> 12 & 15, argb >> 4 & 15);
      const int x = kCellSize * c, y = kCellSize * r;
      int& kind = field.kind[i];
      switch (colour) {
        case Colour(15, 15, 15): kind = KindBlock; break;
        case Colour(13, 13, 13): kind = KindBrick1; break;
        case Colour(12, 12, 12): kind = KindBrick3; break;
        case Colour(11, 11, 11): kind = KindBrick4; break;
        case Colour(15, 0, 0): kind = KindFireBar; break;
        case Colour(14, 0, 0):
          kind = KindFireBar;
          field.spin[i] = -4;
          break;
        case Colour(10, 0, 0): kind = KindLava; break;
        // Neighbouring fireballs start 30 degrees apart; % keeps the sign.
        case Colour(8, 0, 0):
          kind = KindLava;
          AddHazard(fx, kFireball, x, y, (30 * c - 30 * r) % 360);
          break;
        case Colour(7, 0, 0):
          kind = KindLava;
          AddHazard(fx, kFireball, x, y, (30 * r - 30 * c) % 360);
          break;
        case Colour(15, 15, 0):
          kind = KindCoin;
          info.coinsTotal++;
          break;
        case Colour(0, 15, 0):
          kind = KindEmpty;
          info.startX = x + 32.0f;
          info.startY = y + 64.0f;
          break;
        case Colour(0, 0, 15):
          kind = KindEmpty;
          AddHazard(fx, kCrusher, x, y, 0);
          break;
        // Launchers spin by 2 from an even angle, so they pass 0 and fire
        // once every 180 frames.
        case Colour(0, 0, 12):
          kind = KindLauncherLeft;
          field.spin[i] = 2;
          field.angle[i] &= ~1;
          break;
        case Colour(0, 0, 11):
          kind = KindLauncherRight;
          field.spin[i] = 2;
          field.angle[i] &= ~1;
          break;
        default: break;  // no rule: the cell keeps its kind
      }
    }
  }
  return info;
}

namespace {

// Spins one column's angles and says whether any of its cells has something
// to do this frame (a crumble check due, or a launcher at 0). Written without
// branches so that the compiler vectorises it: every cell of the field spins
// every frame.
#ifdef __x86_64__  // other targets (WebAssembly) have one version
__attribute__((target_clones("avx2", "default")))
#endif
bool SpinColumn(int* __restrict angle, const int* __restrict spin, const int* __restrict hits,
                const int* __restrict kind) {
  int events = 0, wild = 0;
  for (int r = 0; r < kFieldRows; r++) {
    int a = angle[r] + spin[r];
    a -= (a >= 360) * 360;
    a += (a < 0) * 360;
    wild |= (a < 0) | (a >= 360);
    angle[r] = a;
    events |= (hits[r] > 3) | ((a == 0) & ((kind[r] == KindLauncherLeft) | (kind[r] == KindLauncherRight)));
  }
  if (!wild) return events != 0;
  // Angles far out of range (a fresh level's 45c + 45r): the full remainder,
  // which gives the same result as taking it before the step above.
  events = 0;
  for (int r = 0; r < kFieldRows; r++) {
    int a = angle[r] % 360;
    if (a < 0) a += 360;
    angle[r] = a;
    events |= (hits[r] > 3) | (a == 0 && (kind[r] == KindLauncherLeft || kind[r] == KindLauncherRight));
  }
  return events != 0;
}

}  // namespace

void FieldEvents(PlayingField& field, EffectState& fx, float camX, float camY, int screenWidth,
                 int screenHeight) {
  // Screen rows once per pass; the launcher-sound test only needs to know
  // whether a row or column lies near the screen.
  int rowY[kFieldRows];
  bool rowHeard[kFieldRows];
  for (int r = 0; r < kFieldRows; r++) {
    rowY[r] = static_cast<int>(static_cast<float>(kCellSize * r) - camY);
    rowHeard[r] = -400 < rowY[r] && rowY[r] < screenHeight + 400;
  }
  // Crumbling and launching happen in column-then-row order (they draw random
  // numbers and play sounds); the tiles are drawn afterwards, which gives the
  // same pictures since nothing drawn depends on the events of other cells.
  for (int c = 0; c < kFieldColumns; c++) {
    const int base = PlayingField::Index(c, 0);
    if (!SpinColumn(&field.angle[base], &field.spin[base], &field.hits[base], &field.kind[base])) {
      continue;
    }
    const int sx = static_cast<int>(static_cast<float>(kCellSize * c) - camX);
    const bool columnHeard = -400 < sx && sx < screenWidth + 400;
    for (int r = 0; r < kFieldRows; r++) {
      const int i = base + r;
      int kind = field.kind[i];
      // Four frames of standing on a brick cost it one stage.
      if (field.hits[i] > 3) {
        field.hits[i] = 0;
        if (kind >= KindBrick1 && kind <= KindBrick4) {
          PlaySfx(3, 1, 1, 0);
          AddBrickPieces(fx, sx, rowY[r], camX, camY);
          kind++;
          if (kind == KindCrumbled) kind = KindEmpty;
          field.kind[i] = kind;
        }
      }
      if (field.angle[i] == 0 && (kind == KindLauncherLeft || kind == KindLauncherRight)) {
        die dart;
        dart.t = kind == KindLauncherLeft ? kDartLeft : kDartRight;
        dart.x = kCellSize * c;
        dart.y = kCellSize * r;
        fx.hazards.push_back(dart);
        if (columnHeard && rowHeard[r]) PlaySfx(5, 1, 1, 0);
      }
    }
  }
}

namespace {

// Calls draw(sx, sy, kind) for every tile near the screen, in the order the
// tiles are drawn (columns outside, rows inside).
template <typename Draw>
void ForEachTileNearScreen(const PlayingField& field, float camX, float camY, int screenWidth,
                           int screenHeight, Draw draw) {
  int rowY[kFieldRows];
  bool rowDrawn[kFieldRows];
  for (int r = 0; r < kFieldRows; r++) {
    rowY[r] = static_cast<int>(static_cast<float>(kCellSize * r) - camY);
    rowDrawn[r] = -200 < rowY[r] && rowY[r] < screenHeight + 200;
  }
  for (int c = 0; c < kFieldColumns; c++) {
    const int sx = static_cast<int>(static_cast<float>(kCellSize * c) - camX);
    if (!(-200 < sx && sx < screenWidth + 200)) continue;
    for (int r = 0; r < kFieldRows; r++) {
      const int kind = field.Kind(c, r);
      if (rowDrawn[r] && kind > 0) draw(sx, rowY[r], kind);
    }
  }
}

}  // namespace

void DrawFieldTiles(const PlayingField& field, float camX, float camY, int screenWidth,
                    int screenHeight) {
  const Image tiles = GameImg().imgTiles;
  SetScale(1, 1);
  SetBlend(MaskBlend);
  SetAlpha(1);
  SetRotation(0);
  ForEachTileNearScreen(field, camX, camY, screenWidth, screenHeight, [&](int sx, int sy, int kind) {
    DrawSprite(tiles, static_cast<float>(sx), static_cast<float>(sy), kind - 1, 1);
  });
}

std::vector<ScreenRect> FieldCover(const PlayingField& field, float camX, float camY,
                                   int screenWidth, int screenHeight) {
  std::vector<ScreenRect> cover;
  const Image tiles = GameImg().imgTiles;
  // Only the tiles the sprite budget lets through are drawn: the first ones in order.
  int left = SpritesLeft(1);
  ForEachTileNearScreen(field, camX, camY, screenWidth, screenHeight, [&](int sx, int sy, int kind) {
    if (left-- <= 0) return;
    ScreenRect r;
    if (OpaqueSpriteRect(tiles, static_cast<float>(sx), static_cast<float>(sy), kind - 1, r.x0, r.y0,
                         r.x1, r.y1))
      cover.push_back(r);
  });
  return cover;
}

void FieldPass(PlayingField& field, EffectState& fx, float camX, float camY, int screenWidth,
               int screenHeight) {
  FieldEvents(field, fx, camX, camY, screenWidth, screenHeight);
  DrawFieldTiles(field, camX, camY, screenWidth, screenHeight);
}
