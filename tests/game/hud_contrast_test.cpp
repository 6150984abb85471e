// The coin counter against everything the play can draw under it: every tile
// of the level's tile sheet and the sky's gradient. Contrast is measured as
// the accessibility guidelines define it (relative luminance, 4.5:1 for text).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "engine/services/graphics.h"
#include "game/play.h"
#include "tests/support/headless.h"

namespace {

struct Rgb {
  double r, g, b;  // 0..255
};

double Channel(double c) {
  c /= 255;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }

double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ink laid over a background at the ink's alpha.
Rgb Over(TextInk ink, Rgb under) {
  return {ink.r * ink.a + under.r * (1 - ink.a), ink.g * ink.a + under.g * (1 - ink.a),
          ink.b * ink.a + under.b * (1 - ink.a)};
}

std::string Describe(Rgb c) {
  std::ostringstream s;
  s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return s.str();
}

// The colours a tile can show: its pixels that the masked blend draws.
std::set<uint32_t> TileColours() {
  UseHeadlessPlatform();
  const Pixmap sheet = LoadPixmap(SourceDir() + "/Files/241/BG.png");
  std::set<uint32_t> colours;
  for (uint32_t p : PixmapPixels(sheet))
    if ((p >> 24) > 127) colours.insert(p & 0xFFFFFF);
  FreePixmap(sheet);
  return colours;
}

TEST(HudContrast, TheCoinCounterReadsOverEveryTileAndTheSky) {
  std::vector<Rgb> backgrounds;
  for (uint32_t c : TileColours())
    backgrounds.push_back({double(c >> 16 & 255), double(c >> 8 & 255), double(c & 255)});
  ASSERT_GT(backgrounds.size(), 16u) << "the tile sheet did not load";
  // The sky: red rising half a step every ten rows, over the tallest screen.
  for (double red = 0.5; red <= 960 / 10 * 0.5 + 0.5; red += 0.5) backgrounds.push_back({red, 0, 0});

  const Rgb fill = Over(kHudFill, {0, 0, 0});
  ASSERT_EQ(kHudFill.a, 1) << "a see-through fill would change with the background";
  ASSERT_GT(kHudOutlineWidth, 0);
  double worst = 1e9;
  Rgb worstUnder{};
  for (const Rgb& under : backgrounds) {
    // The thinnest part of the outline is one copy of it over the background.
    const double c = Contrast(fill, Over(kHudOutline, under));
    if (c < worst) worst = c, worstUnder = under;
  }
  EXPECT_GE(worst, 4.5) << "the counter over " << Describe(worstUnder) << " reads at " << worst << ":1";
}

}  // namespace
