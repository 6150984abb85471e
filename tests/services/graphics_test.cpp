// The drawing service through the headless backend: image loading, frames,
// handles, masks, fonts, pixmaps and the draw counters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "engine/services/graphics.h"
#include "engine/services/gfx/fonts.h"
#include "tests/services/graphics_test_support.h"
#include "tests/support/headless.h"

namespace {

// Each test runs on the headless platform in an 800 x 600 window with the drawing state reset, so
// settings from one test cannot carry into the next.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessPlatform();
    ASSERT_EQ(OpenGraphics(800, 600, 0, 60), 1);
    ResetGraphicsState();
  }
  // Whether the frame placed at (x, y) has an opaque pixel at (px, py).
  static bool OpaqueAt(Image image, int frame, int x, int y, int px, int py) {
    // Places the one-pixel probe at (px, py). An overlap means the frame's pixel under it is
    // opaque.
    return MasksOverlap(image, x, y, frame, ProbeImage(), px, py, 0) == 1;
  }
};

// Colours are 0xAARRGGBB, the form MakePNG expects.
const uint32_t kWhite = 0xFFFFFFFF, kClear = 0x00000000;

TEST_F(GraphicsTest, FramesAreCutLeftToRightThenTopToBottom) {
  // 13 x 8 pixels of 4 x 4 cells: three cells a row (the odd column is ignored),
  // two rows. Cell c has one opaque pixel, at (c % 4, c / 4) inside the cell.
  std::string png = MakePNG(13, 8, [](int x, int y) {
    // Cells are numbered row by row, three to a row. For example, pixel (9, 5) is in cell 1 * 3 +
    // 2 = 5.
    int c = (y / 4) * 3 + x / 4;
    return x < 12 && x % 4 == c % 4 && y % 4 == c / 4 ? kWhite : kClear;
  });
  // After the bytes come cell width, cell height, first cell, frame count and flags. Starting at
  // cell 1, frame f shows cell f + 1.
  Image img = LoadAnimImageFromMemory(png, 4, 4, 1, 4, 0);
  ASSERT_NE(img, 0);
  EXPECT_EQ(ImageWidth(img), 4);
  EXPECT_EQ(ImageHeight(img), 4);
  EXPECT_EQ(ImageFrames(img), 4);
  for (int f = 0; f < 4; ++f) {
    // For example, frame 2 shows cell 3, whose opaque pixel is at (3, 0).
    int cell = f + 1;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(OpaqueAt(img, f, 0, 0, x, y), x == cell % 4 && y == cell / 4)
            << "frame " << f << " pixel " << x << "," << y;
  }
  // A frame count that runs past the last cell is cut short, not refused.
  EXPECT_EQ(ImageFrames(LoadAnimImageFromMemory(png, 4, 4, 4, 10, 0)), 2);  // only cells 4, 5 exist
  // First cell 6 lies past the last cell, 5, so loading fails with 0.
  EXPECT_EQ(LoadAnimImageFromMemory(png, 4, 4, 6, 1, 0), 0);
  EXPECT_EQ(LoadAnimImageFromMemory(png, 16, 4, 0, 1, 0), 0);  // no whole cell fits
  EXPECT_EQ(LoadAnimImageFromMemory("not a png", 4, 4, 0, 1, 0), 0);
  // A missing file also gives handle 0.
  EXPECT_EQ(LoadImage("/nonexistent/file.png", -1), 0);
}

TEST_F(GraphicsTest, HandlesPlaceTheFrame) {
  std::string png = MakePNG(4, 4, [](int x, int y) { return x == 0 && y == 0 ? kWhite : kClear; });
  Image plain = LoadAnimImageFromMemory(png, 4, 4, 0, 1, 0);
  // The setting applies only to images loaded or created while it is on. Here mid and created get
  // centred handles, while plain keeps its top-left one.
  AutoMidHandle(true);
  Image mid = LoadAnimImageFromMemory(png, 4, 4, 0, 1, 0);
  Image created = CreateImage(6, 2, 1, 0);
  AutoMidHandle(false);
  EXPECT_TRUE(OpaqueAt(plain, 0, 10, 10, 10, 10));
  EXPECT_TRUE(OpaqueAt(mid, 0, 10, 10, 8, 8));  // handle at (2, 2)
  EXPECT_FALSE(OpaqueAt(mid, 0, 10, 10, 10, 10));
  SetImageHandle(plain, 1, 3);
  // With the handle at (1, 3), the frame's top-left lands at (9, 7), where its only opaque pixel
  // is.
  EXPECT_TRUE(OpaqueAt(plain, 0, 10, 10, 9, 7));
  MidHandleImage(plain);
  // MidHandleImage moves the handle to (2, 2) of the 4 x 4 frame, so plain now behaves like mid.
  EXPECT_TRUE(OpaqueAt(plain, 0, 10, 10, 8, 8));
  EXPECT_EQ(ImageWidth(created), 6);
  EXPECT_FALSE(OpaqueAt(created, 0, 10, 10, 10, 10));  // blank images are transparent
}

TEST_F(GraphicsTest, MaskedFlagMakesExactBlackTransparent) {
  // opaque black, opaque near-black, opaque red, half-transparent white
  const uint32_t row[4] = {0xFF000000, 0xFF010000, 0xFFFF0000, 0x80FFFFFF};
  std::string png = MakePNG(4, 1, [&](int x, int) { return row[x]; });
  Image masked = LoadAnimImageFromMemory(png, 4, 1, 0, 1, kImageMasked);
  Image unmasked = LoadAnimImageFromMemory(png, 4, 1, 0, 1, 0);
  // kImageMasked clears only exact 0xFF000000, so near-black 0xFF010000 stays opaque. Alpha 0x80
  // counts as opaque in both images.
  const bool expectMasked[4] = {false, true, true, true}, expectUnmasked[4] = {true, true, true, true};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(OpaqueAt(masked, 0, 0, 0, x, 0), expectMasked[x]) << x;
    EXPECT_EQ(OpaqueAt(unmasked, 0, 0, 0, x, 0), expectUnmasked[x]) << x;
  }
  // alpha 0x7F is not above one half
  Image faint = LoadAnimImageFromMemory(MakePNG(1, 1, [](int, int) { return 0x7FFFFFFFu; }), 1, 1, 0, 1, 0);
  EXPECT_FALSE(OpaqueAt(faint, 0, 0, 0, 0, 0));
}

TEST_F(GraphicsTest, OverlapOfSquaresAndMissingImages) {
  Image sq = LoadAnimImageFromMemory(MakePNG(8, 8, [](int, int) { return kWhite; }), 8, 8, 0, 1, 0);
  // The offsets move the second 8 x 8 square. The squares overlap while both |dx| and |dy| are at
  // most 7, and at 8 they only touch along an edge.
  struct Case {
    int dx, dy, expected;
  } cases[] = {{7, 7, 1}, {8, 0, 0}, {0, 8, 0}, {-7, -7, 1}, {-8, 3, 0}, {0, 0, 1}, {100, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(MasksOverlap(sq, 0, 0, 0, sq, c.dx, c.dy, 0), c.expected) << c.dx << "," << c.dy;
  // A 0 image on either side, or a frame the image lacks, gives 0 rather than an error.
  EXPECT_EQ(MasksOverlap(0, 0, 0, 0, sq, 0, 0, 0), 0);
  EXPECT_EQ(MasksOverlap(sq, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(MasksOverlap(sq, 0, 0, 1, sq, 0, 0, 0), 0);  // no such frame
  // Each side of MasksOverlapScaled takes image, x, y, frame, rotation, x scale and y scale. A
  // missing image still gives 0 when turned and scaled.
  EXPECT_EQ(MasksOverlapScaled(0, 0, 0, 0, 30, 2, 2, sq, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(ImageWidth(0), 0);
  EXPECT_EQ(ImageFrames(0), 0);
}

// Random sparse masks wider than a machine word, against a pixel-by-pixel answer.
TEST_F(GraphicsTest, OverlapMatchesPixelByPixelAnswer) {
  // The fixed seed makes every run check the same 150 pairs.
  std::mt19937 rng(1234);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Sprite {
    int w, h;
    std::vector<bool> on;
    Image image;
  };
  auto make = [&] {
    // Widths reach 150 pixels, more than two 64-bit words, and about 12 in 100 pixels are on.
    Sprite s{pick(1, 150), pick(1, 5), {}, 0};
    s.on.resize(size_t(s.w * s.h));
    for (size_t i = 0; i < s.on.size(); ++i) s.on[i] = pick(0, 99) < 12;
    s.image = LoadAnimImageFromMemory(
        MakePNG(s.w, s.h, [&](int x, int y) { return s.on[size_t(y * s.w + x)] ? kWhite : kClear; }),
        s.w, s.h, 0, 1, 0);
    return s;
  };
  int hits = 0;
  for (int trial = 0; trial < 150; ++trial) {
    Sprite a = make(), b = make();
    // The offset of b runs from just clear on the left or top to just clear on the right or
    // bottom, so both answers turn up.
    int bx = pick(-b.w, a.w), by = pick(-b.h, a.h);
    bool expected = false;
    // The reference answer: some on pixel of b lands inside a, on an on pixel of a.
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        int ax = bx + x, ay = by + y;
        if (b.on[size_t(y * b.w + x)] && ax >= 0 && ay >= 0 && ax < a.w && ay < a.h &&
            a.on[size_t(ay * a.w + ax)])
          expected = true;
      }
    hits += expected;
    // Both sprites are shifted by (5, 9), so the answer cannot depend on a sitting at the origin.
    ASSERT_EQ(MasksOverlap(a.image, 5, 9, 0, b.image, 5 + bx, 9 + by, 0), expected ? 1 : 0)
        << "trial " << trial;
    // The turned path with no turn and no scale agrees with the plain one.
    ASSERT_EQ(MasksOverlapScaled(a.image, 5, 9, 0, 360, 1, 1, b.image, 5 + bx, 9 + by, 0, 0, 1, 1),
              expected ? 1 : 0)
        << "trial " << trial;
    FreeImage(a.image);
    FreeImage(b.image);
  }
  EXPECT_GT(hits, 20);  // the table exercises both answers
  EXPECT_LT(hits, 130);
}

TEST_F(GraphicsTest, RotatedAndScaledMasks) {
  // bar and square get centred handles; bar's is at (4, 1). corner keeps its top-left handle.
  AutoMidHandle(true);
  Image bar = LoadAnimImageFromMemory(MakePNG(8, 2, [](int, int) { return kWhite; }), 8, 2, 0, 1, 0);
  Image square = LoadAnimImageFromMemory(MakePNG(10, 10, [](int, int) { return kWhite; }), 10, 10, 0, 1, 0);
  AutoMidHandle(false);
  Image corner = LoadAnimImageFromMemory(MakePNG(4, 4, [](int, int) { return kWhite; }), 4, 4, 0, 1, 0);
  Image probe = ProbeImage();
  struct Case {
    const char* what;
    Image image;
    float rot, sx, sy;
    int px, py, expected;
  } cases[] = {
      {"bar flat, above", bar, 0, 1, 1, 0, -3, 0},
      {"bar turned, above", bar, 90, 1, 1, 0, -3, 1},
      {"bar turned back, above", bar, -270, 1, 1, 0, -3, 1},
      {"bar flat, right", bar, 0, 1, 1, 3, 0, 1},
      {"bar turned, right", bar, 90, 1, 1, 3, 0, 0},
      {"bar stretched tall", bar, 0, 1, 3, 0, -3, 1},
      {"corner doubled", corner, 0, 2, 2, 6, 6, 1},
      {"corner plain", corner, 0, 1, 1, 6, 6, 0},
      {"corner halved", corner, 0, 0.5f, 0.5f, 2, 0, 0},
      {"corner mirrored", corner, 0, -1, 1, -2, 1, 1},
      {"corner mirrored, old place", corner, 0, -1, 1, 2, 1, 0},
      {"corner flattened to nothing", corner, 0, 0, 1, 0, 0, 0},
      {"square turned 45, tip on axis", square, 45, 1, 1, 6, 0, 1},
      {"square flat, past edge", square, 0, 1, 1, 6, 0, 0},
      {"square turned 45, corner cut off", square, 45, 1, 1, 4, 4, 0},
      {"square flat, corner", square, 0, 1, 1, 4, 4, 1},
  };
  // Probe offsets are measured from the handle at (20, 20). For example, the flat bar covers rows
  // -1..0, so (0, -3) misses. Turned 90 it covers rows -4..3 and hits. The flat square reaches 5
  // to the right, but turned 45 its tip reaches about 7.07, which covers (6, 0).
  for (const Case& c : cases) {
    EXPECT_EQ(MasksOverlapScaled(c.image, 20, 20, 0, c.rot, c.sx, c.sy, probe, 20 + c.px, 20 + c.py,
                                 0, 0, 1, 1),
              c.expected)
        << c.what;
    // and the same with the roles swapped
    EXPECT_EQ(MasksOverlapScaled(probe, 20 + c.px, 20 + c.py, 0, 0, 1, 1, c.image, 20, 20, 0, c.rot,
                                 c.sx, c.sy),
              c.expected)
        << c.what << " (swapped)";
  }
  // Two turned bars cross at their centres whatever the angles.
  EXPECT_EQ(MasksOverlapScaled(bar, 50, 50, 0, 30, 1, 1, bar, 50, 50, 0, 120, 2, 1), 1);
  // After the quarter turn each bar is 2 wide, and handles 10 apart leave them apart.
  EXPECT_EQ(MasksOverlapScaled(bar, 50, 50, 0, 90, 1, 1, bar, 60, 50, 0, 90, 1, 1), 0);
  // Stretched five times and turned onto one diagonal, two bars reach each
  // other only with their tips, 20 pixels from each handle, whichever way the
  // stretch is mirrored.
  for (float sx : {5.0f, -5.0f}) {
    // Each stretched bar is 40 long and reaches 20 from its handle along the diagonal. Handles 28
    // apart on each axis are about 39.6 apart, close enough to touch. At 32 apart they are about
    // 45.3 apart, too far.
    EXPECT_EQ(MasksOverlapScaled(bar, 50, 50, 0, 45, sx, 1, bar, 78, 78, 0, 45, 5, 1), 1) << sx;
    EXPECT_EQ(MasksOverlapScaled(bar, 50, 50, 0, 45, sx, 1, bar, 82, 82, 0, 45, 5, 1), 0) << sx;
  }
}

TEST_F(GraphicsTest, TextMeasuresWithTheBuiltInFont) {
  // Font 0 is the built-in font: 12 pixels a character, 16 high.
  SetImageFont(0);
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("Hello"), 60);  // 12 pixels a character
  EXPECT_EQ(TextHeight(), 16);
  EXPECT_EQ(TextWidth("\xe9"), 12);   // Latin-1 without a design still takes room
  SetImageFont(9999);                 // an unknown font falls back to the built-in one
  EXPECT_EQ(TextWidth("ab"), 24);
}

TEST_F(GraphicsTest, TrueTypeFonts) {
  // Empty bytes, 300 bytes that are no font, and a missing file all give font 0.
  EXPECT_EQ(LoadImageFontFromMemory("", 16, 4), 0);
  EXPECT_EQ(LoadImageFontFromMemory(std::string(300, 'x'), 16, 4), 0);
  EXPECT_EQ(LoadImageFont("/nonexistent/font.ttf", 16, 4), 0);
  std::string path = SourceDir() + "/Files/Common/SVBasicManual.ttf";
  Font small = LoadImageFont(path, 16, kFontSmooth);
  // Skips rather than fails when the font file is absent from the source tree.
  if (small == 0) GTEST_SKIP() << "no font file at " << path;
  Font big = LoadImageFont(path, 32, 0);
  ASSERT_NE(big, 0);
  SetImageFont(small);
  EXPECT_EQ(TextWidth(""), 0);
  int one = TextWidth("W"), smallHeight = TextHeight();
  EXPECT_GT(one, 0);
  // A 2-pixel margin allows rounding of the advances.
  EXPECT_NEAR(TextWidth("WWWW"), 4 * one, 2);
  EXPECT_GE(smallHeight, 16);
  SetImageFont(big);
  EXPECT_GT(TextWidth("W"), one);
  EXPECT_GT(TextHeight(), smallHeight);
  FreeFont(big);
  EXPECT_EQ(GetImageFont(), 0);  // freeing the current font falls back to the built-in one
  EXPECT_EQ(TextHeight(), 16);
}

// Hinted glyphs advance by whole pixels; unhinted ones keep their fractions.
bool AllAdvancesWhole(const gfx::FontData& font) {
  // Advances are in FreeType's 26.6 fixed point, 64 units a pixel, so a whole-pixel advance is a
  // multiple of 64.
  for (int c = 'A'; c <= 'z'; ++c)
    if (font.glyphs[c].advance % 64 != 0) return false;
  return true;
}

TEST(FontHinting, AFontClaimingMegabytesForHintingLoadsUnhinted) {
  // The shipped TrueType font whose hinting program shows in its advances.
  std::ifstream in(SourceDir() + "/Files/Common/Acknowledge TT BRK.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  gfx::FontData hinted;
  ASSERT_TRUE(gfx::BuildFreeTypeFont(bytes, 21, true, hinted));
  EXPECT_TRUE(AllAdvancesWhole(hinted));

  // The same font claiming 65535 twilight points: about 3 MB for FreeType to
  // clear at every hinted load.
  const size_t tables = size_t(uint8_t(bytes[4]) << 8 | uint8_t(bytes[5]));
  size_t maxp = 0;
  for (size_t t = 0; t < tables; ++t) {
    const size_t entry = 12 + 16 * t;
    if (bytes.compare(entry, 4, "maxp") != 0) continue;
    // Bytes 8 to 11 of a table record hold the table's big-endian file offset.
    for (int i = 8; i < 12; ++i) maxp = maxp << 8 | uint8_t(bytes[entry + i]);
  }
  ASSERT_NE(maxp, 0u);
  // Offset 16 in the maxp table holds maxTwilightPoints, and both bytes set to 0xFF make it 65535.
  bytes[maxp + 16] = bytes[maxp + 17] = char(0xFF);
  gfx::FontData claiming;
  ASSERT_TRUE(gfx::BuildFreeTypeFont(bytes, 21, true, claiming));
  // The font still builds, but its advances now have fractions, showing it loaded unhinted, and W
  // still has a glyph.
  EXPECT_FALSE(AllAdvancesWhole(claiming));
  EXPECT_GT(claiming.glyphs['W'].w, 0);
}

TEST_F(GraphicsTest, VirtualResolutionMapsTheWholeWindow) {
  // A virtual 1280 x 960 screen on the 800 x 600 window scales both axes by 1.6. For example,
  // window (10, 60) maps to virtual (16, 96).
  SetVirtualResolution(1280, 960);
  EXPECT_EQ(VirtualWidth(), 1280);
  struct Case {
    float wx, wy, vx, vy;
  } cases[] = {{0, 0, 0, 0}, {400, 300, 640, 480}, {800, 600, 1280, 960}, {10, 60, 16, 96}};
  for (const Case& c : cases) {
    float vx, vy, wx, wy;
    WindowToVirtual(c.wx, c.wy, vx, vy);
    EXPECT_FLOAT_EQ(vx, c.vx);
    EXPECT_FLOAT_EQ(vy, c.vy);
    VirtualToWindow(c.vx, c.vy, wx, wy);
    EXPECT_FLOAT_EQ(wx, c.wx);
    EXPECT_FLOAT_EQ(wy, c.wy);
  }
  ASSERT_EQ(OpenGraphics(1280, 720, 0, 60), 1);  // a new window starts 1:1
  float vx, vy;
  WindowToVirtual(100, 50, vx, vy);
  EXPECT_FLOAT_EQ(vx, 100);
  // 1600 x 900 on the 1280 x 720 window is 1.25 on both axes, so the window corner maps to the
  // virtual corner.
  SetVirtualResolution(1600, 900);
  WindowToVirtual(1280, 720, vx, vy);
  EXPECT_FLOAT_EQ(vx, 1600);
  EXPECT_FLOAT_EQ(vy, 900);
}

TEST_F(GraphicsTest, DisplayModes) {
  // An empty fake list restores the headless default list.
  SetFakeGraphicsModes({});
  EXPECT_EQ(CountGraphicsModes(), 10);  // the headless default list
  EXPECT_EQ(GraphicsModeExists(1366, 768, 32, 60), 1);
  SetFakeGraphicsModes({{800, 600, 32, 60}, {1024, 768, 16, 75}});
  EXPECT_EQ(CountGraphicsModes(), 2);
  // Modes are numbered from 0, and index 2, past the two-entry list, reads as a zeroed mode.
  EXPECT_EQ(GetGraphicsMode(1).hertz, 75);
  EXPECT_EQ(GetGraphicsMode(2).width, 0);
  // A 0 for width, depth or rate matches anything, while a given value must match. Depth 32 fails
  // here because the only 1024 x 768 mode is 16-bit.
  EXPECT_EQ(GraphicsModeExists(1024, 768, 0, 0), 1);
  EXPECT_EQ(GraphicsModeExists(1024, 768, 32, 0), 0);
  EXPECT_EQ(GraphicsModeExists(0, 600, 32, 60), 1);
  EXPECT_EQ(GraphicsModeExists(640, 480, 0, 0), 0);
  ASSERT_EQ(OpenGraphics(1024, 768, 16, 75), 1);
  EXPECT_EQ(GraphicsWidth(), 1024);
  EXPECT_EQ(GraphicsOpen(), 1);
  // Once graphics is closed, GraphicsOpen and GraphicsWidth both read 0.
  CloseGraphics();
  EXPECT_EQ(GraphicsOpen(), 0);
  EXPECT_EQ(GraphicsWidth(), 0);
  SetFakeGraphicsModes({});
  EXPECT_EQ(CountGraphicsModes(), 10);
}

TEST_F(GraphicsTest, BatchesGroupSameTextureAndBlend) {
  std::string png = MakePNG(2, 2, [](int, int) { return kWhite; });
  Image a = LoadAnimImageFromMemory(png, 2, 2, 0, 1, 0);
  Image b = LoadAnimImageFromMemory(png, 2, 2, 0, 1, 0);
  struct Case {
    const char* what;
    std::function<void()> draw;
    long quads, batches, lines, texts;
  } cases[] = {
      {"same image", [&] { for (int i = 0; i < 10; ++i) DrawImage(a, i, i, 0); }, 10, 1, 0, 0},
      {"alternating images", [&] { for (int i = 0; i < 10; ++i) DrawImage(i % 2 ? a : b, i, i, 0); },
       10, 10, 0, 0},
      {"blend change halfway",
       [&] {
         for (int i = 0; i < 10; ++i) {
           // Five draws in each blend: the one change splits the ten quads into 2 batches.
           SetBlend(i < 5 ? AlphaBlend : LightBlend);
           DrawImage(a, i, i, 0);
         }
       },
       10, 2, 0, 0},
      {"turned and tinted still batch",
       [&] {
         for (int i = 0; i < 10; ++i) {
           // Rotation and colour change on every draw, yet all ten quads stay in one batch.
           SetRotation(float(i * 37));
           SetColor(i * 20, 0, 0);
           DrawImage(a, i, i, 0);
         }
       },
       10, 1, 0, 0},
      {"rectangles", [&] { for (int i = 0; i < 5; ++i) DrawRect(i, i, 3, 3); }, 5, 1, 0, 0},
      {"unbatched", [&] { SetBatching(false); for (int i = 0; i < 10; ++i) DrawImage(a, i, i, 0); },
       10, 10, 0, 0},
      {"text", [&] { DrawText("abc", 0, 0); }, 3, 1, 0, 1},
      {"lines", [&] { for (int i = 0; i < 3; ++i) DrawLine(0, 0, i, 9); }, 0, 1, 3, 0},
      {"missing image", [&] { DrawImage(0, 0, 0, 0); DrawImage(a, 0, 0, 5); }, 0, 0, 0, 0},
  };
  // Each case starts from plain state, a cleared screen and zeroed counters, and the counters are
  // read after Flip. The expected counts show a new batch starting whenever the texture or blend
  // changes. They also show that text counts one quad per character, and that a missing image or
  // frame draws nothing.
  for (const Case& c : cases) {
    ResetGraphicsState();
    Cls();
    ResetRenderStats();
    c.draw();
    Flip(0);
    const RenderStats& s = GetRenderStats();
    EXPECT_EQ(s.quads, c.quads) << c.what;
    EXPECT_EQ(s.batches, c.batches) << c.what;
    EXPECT_EQ(s.lines, c.lines) << c.what;
    EXPECT_EQ(s.texts, c.texts) << c.what;
  }
}

TEST_F(GraphicsTest, DrawingStateReaders) {
  // Alpha 1.5 is held at 1, colour channels are held to 0..255, and the unknown blend 42 leaves
  // ShadeBlend in place.
  SetScale(2, 0.5f);
  SetAlpha(1.5f);
  SetBlend(ShadeBlend);
  SetBlend(42);  // not a mode: ignored
  SetColor(300, -4, 7);
  float sx, sy;
  GetScale(sx, sy);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 0.5f);
  EXPECT_EQ(GetAlpha(), 1);
  EXPECT_EQ(GetBlend(), ShadeBlend);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 7);
  // FlipCount goes up by one for each Flip.
  long before = FlipCount();
  Flip(0);
  EXPECT_EQ(FlipCount(), before + 1);
}

TEST_F(GraphicsTest, PNGColourTypesDecodeToRGBA) {
  struct Case {
    const char* what;
    std::string png;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {"grey 8-bit",
       std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02"
                   "\x00\x00\x00\x01\x08\x00\x00\x00\x00\xd1\x49\x20\x56\x00\x00\x00\x0b\x49\x44\x41"
                   "\x54\x78\x9c\x63\x70\xf8\x0f\x00\x01\x82\x01\x40\xa9\xec\xd7\x53\x00\x00\x00\x00"
                   "\x49\x45\x4e\x44\xae\x42\x60\x82", 68),
       {0xFF404040, 0xFFFFFFFF}},
      {"palette with transparency",
       std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02"
                   "\x00\x00\x00\x01\x08\x03\x00\x00\x00\xc3\xfc\x8f\xb8\x00\x00\x00\x06\x50\x4c\x54"
                   "\x45\x0a\x14\x1e\xc8\x64\x32\x77\xa0\xb3\x9c\x00\x00\x00\x01\x74\x52\x4e\x53\x80"
                   "\xad\x5e\x5b\x46\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x60\x04\x00\x00"
                   "\x04\x00\x02\xbf\x7a\x3f\x4a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 99),
       {0x800A141E, 0xFFC86432}},
      {"grey and alpha 16-bit",
       std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
                   "\x00\x00\x00\x01\x10\x04\x00\x00\x00\xe5\x8c\xd0\x41\x00\x00\x00\x0d\x49\x44\x41"
                   "\x54\x78\x9c\x63\x10\x32\xf9\xff\x1f\x00\x03\xe6\x02\x45\x2e\x42\x96\x75\x00\x00"
                   "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 70),
       {0xFF121212}},
      {"RGB 16-bit",
       std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
                   "\x00\x00\x00\x01\x10\x02\x00\x00\x00\xc0\xe7\x8f\x9d\x00\x00\x00\x0f\x49\x44\x41"
                   "\x54\x78\x9c\x63\x58\xcd\x70\x96\xe1\x3d\x03\x00\x09\x1b\x02\x68\x88\xc4\x3f\x29"
                   "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 72),
       {0xFFABCDEF}},
      {"grey 1-bit",
       std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03"
                   "\x00\x00\x00\x01\x01\x00\x00\x00\x00\x33\x9b\x29\x19\x00\x00\x00\x0a\x49\x44\x41"
                   "\x54\x78\x9c\x63\x58\x00\x00\x00\xa2\x00\xa1\xdc\x8d\xb1\xcc\x00\x00\x00\x00\x49"
                   "\x45\x4e\x44\xae\x42\x60\x82", 67),
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
  };
  // Each hand-built file is one PNG colour type and bit depth, and its pixels must read back as
  // the listed 0xAARRGGBB values.
  for (const Case& c : cases) {
    Pixmap p = LoadPixmapFromMemory(c.png);
    ASSERT_NE(p, 0) << c.what;
    EXPECT_EQ(PixmapWidth(p), int(c.pixels.size())) << c.what;
    for (size_t x = 0; x < c.pixels.size(); ++x)
      EXPECT_EQ(ReadPixel(p, int(x), 0), c.pixels[x]) << c.what << " pixel " << x;
    // Cut short anywhere past the signature, the file is refused, never half-read.
    for (size_t cut : {size_t(8), size_t(20), c.png.size() / 2, c.png.size() - 13})
      EXPECT_EQ(LoadPixmapFromMemory(c.png.substr(0, cut)), 0) << c.what << " cut at " << cut;
    // Each pixmap is freed once all its cut-down copies have been refused.
    FreePixmap(p);
  }
}

TEST_F(GraphicsTest, PixmapsRoundTripThroughPNG) {
  std::string dir = MakeTempDir();
  for (bool opaque : {true, false}) {
    // Blue is x * 40 + y, at most 162. Without opaque, alpha is x * 50, so the pixels at x = 0 are
    // fully transparent but must keep their blue.
    Pixmap p = CreatePixmap(5, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        WritePixel(p, x, y, (opaque ? 0xFF000000u : uint32_t(x * 50) << 24) | uint32_t(x * 40 + y));
    EXPECT_EQ(ReadPixel(p, 5, 0), 0u);  // outside
    // Levels 0 and 9 are the extremes of the compression setting, and both must round-trip
    // exactly.
    for (int level : {0, 9}) {
      std::string path = dir + "/p" + std::to_string(level) + ".png";
      ASSERT_EQ(SavePixmapPNG(p, path, level), 1);
      Pixmap back = LoadPixmap(path);
      ASSERT_NE(back, 0);
      ASSERT_EQ(PixmapWidth(back), 5);
      ASSERT_EQ(PixmapHeight(back), 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(ReadPixel(back, x, y), ReadPixel(p, x, y));
      FreePixmap(back);
    }
    FreePixmap(p);
  }
  // Saving fails with 0 when the folder is missing or the pixmap is 0.
  EXPECT_EQ(SavePixmapPNG(CreatePixmap(2, 2), dir + "/no/such/folder/x.png"), 0);
  EXPECT_EQ(SavePixmapPNG(0, dir + "/none.png"), 0);
  std::string bytes;
  // EncodePNG returns false for pixmap 0.
  EXPECT_FALSE(EncodePNG(0, 9, bytes));
}

TEST_F(GraphicsTest, HeadlessGrabsAreBlankOfTheAskedSize) {
  // Headless, the drawn rectangle never reaches the grab, which comes back opaque black at the
  // asked 7 x 4 size.
  DrawRect(0, 0, 50, 50);
  Pixmap p = GrabPixmap(10, 10, 7, 4);
  ASSERT_NE(p, 0);
  EXPECT_EQ(PixmapWidth(p), 7);
  EXPECT_EQ(PixmapHeight(p), 4);
  EXPECT_EQ(ReadPixel(p, 3, 3), 0xFF000000u);
  // A grab of zero width gives 0.
  EXPECT_EQ(GrabPixmap(0, 0, 0, 5), 0);
}

}  // namespace
