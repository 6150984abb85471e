// The level loader through the engine's own PNG reader. The first byte picks
// the input: odd bytes build a well-formed PNG of a chosen size whose pixels
// mostly hit the level's colour rules; even bytes are the file itself. Either
// way the loader may only write the field's cells under the image, must leave
// every kind in 0..11, and count exactly the coins it placed.
#include <sys/stat.h>

#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "game/effects.h"
#include "game/field.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The colours the level rules know (top four bits per channel), then black.
constexpr uint32_t kRuleColours[] = {0xFFFFFF, 0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xFF0000,
                                     0xEE0000, 0xAA0000, 0x880000, 0x770000, 0xFFFF00,
                                     0x00FF00, 0x0000FF, 0x0000CC, 0x0000BB, 0x000000};

// A PNG of w x h whose pixels come from the bytes, most of them rule colours
// with noise in the low bits the rules ignore.
std::string BuildPNG(const uint8_t* data, size_t size) {
  if (size < 5) return {};
  const int w = 1 + (data[1] | data[2] << 8) % 600;
  const int h = 1 + (data[3] | data[4] << 8) % 80;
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
  std::string png;
  EncodePNG(pixmap, size > 0 ? data[0] % 10 : 6, png);
  FreePixmap(pixmap);
  return png;
}

// Kinds to start from: every value but a coin, so coins can be counted after.
int StartKind(int c, int r) {
  const int k = (5 * c + r) % 11;
  return k >= KindCoin ? k + 1 : k;
}

}  // namespace

int FuzzLevel(const uint8_t* data, size_t size) {
  EnsureFuzzPlatform();
  if (size == 0) return 0;
  const std::string png =
      data[0] & 1 ? BuildPNG(data, size) : std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string folder = FuzzScratchDir() + "/levels";
  ::mkdir(folder.c_str(), 0755);
  const std::string path = folder + "/001.png";
  if (!WriteScratchFile(path, png)) return 0;

  static PlayingField field;
  for (int c = 0; c < kFieldColumns; ++c) {
    for (int r = 0; r < kFieldRows; ++r) {
      field.Kind(c, r) = StartKind(c, r);
      field.hits[PlayingField::Index(c, r)] = c ^ r;
    }
  }
  EffectState fx;
  const LevelInfo info = LoadLevel(field, fx, path);

  const Pixmap probe = LoadPixmap(path);
  const int width = PixmapWidth(probe), height = PixmapHeight(probe);
  FreePixmap(probe);
  const size_t cells = size_t(kFieldColumns) * kFieldRows;
  FUZZ_CHECK(field.kind.size() == cells && field.angle.size() == cells &&
                 field.spin.size() == cells && field.hits.size() == cells,
             "the field's grids changed size");
  int coins = 0;
  for (int c = 0; c < kFieldColumns; ++c) {
    for (int r = 0; r < kFieldRows; ++r) {
      const int kind = field.Kind(c, r);
      FUZZ_CHECK(kind >= KindEmpty && kind <= KindLauncherLeft, "kind outside 0..11");
      FUZZ_CHECK(field.hits[PlayingField::Index(c, r)] == (c ^ r), "loading touched hits");
      if (c >= width || r >= height) FUZZ_CHECK(kind == StartKind(c, r), "cell outside the image changed");
      coins += kind == KindCoin;
    }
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
