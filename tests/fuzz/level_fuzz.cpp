// The level loader. The first byte picks the input: odd bytes build an image
// of a chosen size whose pixels mostly hit the level's colour rules; even
// bytes are a PNG file for the engine's own PNG reader. Either
// way the loader may only write the field's cells under the image, must leave
// every kind in 0..11, and count exactly the coins it placed. The field stays
// from one input to the next, so the harness visits only the cells an image
// can reach and compares the rest in one block.
#include <algorithm>
#include <cstring>

#include "engine/services/graphics.h"
#include "game/effects.h"
#include "game/field.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The colours the level rules know (top four bits per channel), then black.
constexpr uint32_t kRuleColours[] = {0xFFFFFF, 0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xFF0000,
                                     0xEE0000, 0xAA0000, 0x880000, 0x770000, 0xFFFF00,
                                     0x00FF00, 0x0000FF, 0x0000CC, 0x0000BB, 0x000000};

// Mostly small images, which reach every colour rule at little cost; one pick
// in eight gives a side around the field's edge instead, where the loader cuts
// images off (with the other side short: a big image costs much and finds
// nothing more).
int Side(uint8_t pick, uint8_t value, int edge, bool otherAtEdge) {
  if (otherAtEdge) return 1 + value % 4;
  return (pick & 7) == 7 ? edge - 8 + value % 16 : 1 + value % 24;
}

// An image of w x h whose pixels come from the bytes, most of them rule
// colours with noise in the low bits the rules ignore.
Pixmap BuildPixmap(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const bool wide = (data[2] & 7) == 7;
  const int w = Side(data[2], data[1], kFieldColumns, false);
  const int h = Side(data[4], data[3], kFieldRows, wide);
  data += 5;
  size -= 5;
  Pixmap pixmap = CreatePixmap(w, h);
  for (int i = 0; i < w * h && size > 0; ++i) {
    const uint8_t b = data[i % size];
    const uint32_t alpha = uint32_t(b & 0x80 ? 0xFF : b) << 24;
    uint32_t rgb = (b & 15) < 15 ? kRuleColours[b & 15] | (b >> 4) * 0x010101u
                                 : uint32_t(i) * 2654435761u;
    WritePixel(pixmap, i % w, i / w, alpha | (rgb & 0xFFFFFF));
  }
  return pixmap;
}

// Kinds to start from: every value but a coin, so coins can be counted after.
int StartKind(int c, int r) {
  const int k = (5 * c + r) % 11;
  return k >= KindCoin ? k + 1 : k;
}

// A field filled with StartKind and hits c ^ r, and a copy of it to compare with.
struct Fixture {
  PlayingField field, reference;
  Fixture() {
    for (int c = 0; c < kFieldColumns; ++c) {
      for (int r = 0; r < kFieldRows; ++r) {
        field.Kind(c, r) = StartKind(c, r);
        field.hits[PlayingField::Index(c, r)] = c ^ r;
      }
    }
    reference = field;
  }
};

bool SameCells(const std::vector<int>& a, const std::vector<int>& b, size_t from, size_t count) {
  return count == 0 || std::memcmp(a.data() + from, b.data() + from, count * sizeof(int)) == 0;
}

}  // namespace

int FuzzLevel(const uint8_t* data, size_t size) {
  EnsureFuzzPlatform();
  if (size == 0) return 0;
  const Pixmap pixmap =
      data[0] & 1 ? BuildPixmap(data, size)
                  : LoadPixmapFromMemory(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (pixmap == 0) return 0;
  static Fixture fixture;
  PlayingField& field = fixture.field;
  const PlayingField& reference = fixture.reference;
  EffectState fx;
  const LevelInfo info = LoadLevelPixmap(field, fx, pixmap);
  const int width = std::min(PixmapWidth(pixmap), kFieldColumns);
  const int height = std::min(PixmapHeight(pixmap), kFieldRows);
  FreePixmap(pixmap);

  const size_t cells = size_t(kFieldColumns) * kFieldRows;
  FUZZ_CHECK(field.kind.size() == cells && field.angle.size() == cells &&
                 field.spin.size() == cells && field.hits.size() == cells,
             "the field's grids changed size");
  FUZZ_CHECK(SameCells(field.hits, reference.hits, 0, cells), "loading touched hits");
  // Columns are contiguous: those right of the image are one block.
  const size_t right = size_t(width) * kFieldRows;
  FUZZ_CHECK(SameCells(field.kind, reference.kind, right, cells - right), "cell right of the image changed");
  int coins = 0;
  for (int c = 0; c < width; ++c) {
    const size_t column = size_t(c) * kFieldRows;
    FUZZ_CHECK(SameCells(field.kind, reference.kind, column + height, kFieldRows - height),
               "cell below the image changed");
    for (int r = 0; r < height; ++r) {
      const int kind = field.Kind(c, r);
      FUZZ_CHECK(kind >= KindEmpty && kind <= KindLauncherLeft, "kind outside 0..11");
      coins += kind == KindCoin;
    }
    // Back to the start for the next input.
    std::memcpy(field.kind.data() + column, reference.kind.data() + column, height * sizeof(int));
  }
  FUZZ_CHECK(info.coinsTotal == coins, "coin count differs from the coins placed");
  FUZZ_CHECK(info.startX >= 0 && info.startX < kWorldWidth && info.startY >= 0 &&
                 info.startY <= kWorldHeight,
             "start outside the world");
  for (const die& hazard : fx.hazards) {
    FUZZ_CHECK(hazard.x >= 0 && hazard.x < kWorldWidth && hazard.y >= 0 && hazard.y < kWorldHeight,
               "hazard outside the world");
  }
  return 0;
}

ZANKU_FUZZ_TARGET("level", FuzzLevel)
