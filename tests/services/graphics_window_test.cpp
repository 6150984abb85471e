// The OpenGL renderer in a real window (under Xvfb in the test command):
// draws, reads the back buffer and checks colours, blend formulas, frames,
// turning, grabbing, text, and that masks agree with what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "engine/services/graphics.h"
#include "engine/services/graphics_internal.h"
#include "tests/services/graphics_test_support.h"
#include "tests/support/headless.h"

namespace {

// The window size for every test. Fill and the whole-window grabs cover all of it.
constexpr int kW = 160, kH = 120;

class GraphicsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips without an X display. If the real video system fails to start, it calls
    // InitGraphicsService(true), as TearDown does, before skipping.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    UseHeadlessPlatform();
    if (!InitGraphicsService(false)) {
      InitGraphicsService(true);
      GTEST_SKIP() << "no video system";
    }
    ASSERT_EQ(OpenGraphics(kW, kH, 0, 60), 1);
    ASSERT_EQ(GraphicsWidth(), kW);
    ResetGraphicsState();
    Cls();
  }
  void TearDown() override { InitGraphicsService(true); }

  // Reads one window pixel as 0xAARRGGBB by grabbing a 1 x 1 pixmap and freeing it again.
  static uint32_t PixelAt(int x, int y) {
    Pixmap p = GrabPixmap(x, y, 1, 1);
    uint32_t v = ReadPixel(p, 0, 0);
    FreePixmap(p);
    return v;
  }
  // SolidBlend at full alpha makes the fill replace whatever was there.
  static void Fill(int r, int g, int b) {
    SetBlend(SolidBlend);
    SetColor(r, g, b);
    SetAlpha(1);
    DrawRect(0, 0, kW, kH);
  }
};

// Compares each colour channel within the given tolerance, but alpha must be exactly 255.
void ExpectColour(uint32_t argb, int r, int g, int b, int tolerance, const std::string& what) {
  EXPECT_NEAR(int(argb >> 16 & 255), r, tolerance) << what << " red";
  EXPECT_NEAR(int(argb >> 8 & 255), g, tolerance) << what << " green";
  EXPECT_NEAR(int(argb & 255), b, tolerance) << what << " blue";
  EXPECT_EQ(argb >> 24, 255u) << what << " alpha";
}

TEST_F(GraphicsWindowTest, BlendModesFollowTheirFormulas) {
  struct Case {
    const char* what;
    int blend;
    int bg[3], fg[3];
    float alpha;
    int expected[3], tolerance;
  } cases[] = {
      {"solid replaces, whatever the alpha", SolidBlend, {100, 50, 200}, {10, 200, 30}, 0.5f,
       {10, 200, 30}, 0},
      {"mask drops alpha 0.4", MaskBlend, {100, 50, 200}, {10, 200, 30}, 0.4f, {100, 50, 200}, 0},
      {"mask draws alpha 0.6 unblended", MaskBlend, {100, 50, 200}, {10, 200, 30}, 0.6f,
       {10, 200, 30}, 0},
      {"alpha mixes", AlphaBlend, {100, 50, 200}, {200, 100, 0}, 0.5f, {150, 75, 100}, 2},
      {"alpha 0 leaves the background", AlphaBlend, {100, 50, 200}, {200, 100, 0}, 0, {100, 50, 200}, 0},
      {"light adds", LightBlend, {100, 50, 20}, {100, 100, 100}, 0.5f, {150, 100, 70}, 2},
      {"light saturates", LightBlend, {200, 200, 200}, {255, 255, 255}, 1, {255, 255, 255}, 0},
      {"shade multiplies", ShadeBlend, {200, 100, 50}, {128, 255, 0}, 1, {100, 100, 0}, 2},
  };
  // Each case refills the background and draws a 40 x 30 rectangle at (20, 20). It then reads (40,
  // 35) inside it and (10, 10) outside. Worked examples: alpha 0.5 mixes 100 and 200 to 150. Light
  // adds 0.5 * 100 to 100 for 150. Shade gives 200 * 128 / 255, about 100. Mask drops alpha 0.4
  // but draws alpha 0.6 whole.
  for (const Case& c : cases) {
    Fill(c.bg[0], c.bg[1], c.bg[2]);
    SetBlend(c.blend);
    SetColor(c.fg[0], c.fg[1], c.fg[2]);
    SetAlpha(c.alpha);
    DrawRect(20, 20, 40, 30);
    ExpectColour(PixelAt(40, 35), c.expected[0], c.expected[1], c.expected[2], c.tolerance, c.what);
    ExpectColour(PixelAt(10, 10), c.bg[0], c.bg[1], c.bg[2], 0, std::string(c.what) + " outside");
  }
}

// The same formulas for a sprite with a clear border round an opaque middle:
// the border leaves the background exactly as it was.
TEST_F(GraphicsWindowTest, ClearTexelsLeaveTheBackground) {
  // A 2 x 2 opaque middle of (200, 100, 0) inside a fully clear 4 x 4 border.
  std::string png = MakePNG(4, 4, [](int x, int y) {
    return x >= 1 && x <= 2 && y >= 1 && y <= 2 ? 0xFFC86400u : 0x00000000u;
  });
  struct Case {
    const char* what;
    int blend;
    float alpha;
    int flags;
    int middle[3], tolerance;
  } cases[] = {
      {"alpha 1", AlphaBlend, 1, 0, {200, 100, 0}, 0},
      {"alpha 1, filtered", AlphaBlend, 1, kImageFiltered, {200, 100, 0}, 1},
      {"alpha 0.5", AlphaBlend, 0.5f, 0, {150, 75, 100}, 2},
      {"alpha 0", AlphaBlend, 0, 0, {100, 50, 200}, 0},
      {"light", LightBlend, 1, 0, {255, 150, 200}, 1},
      {"light at alpha 0", LightBlend, 0, kImageFiltered, {100, 50, 200}, 0},
      {"mask", MaskBlend, 1, 0, {200, 100, 0}, 0},
  };
  for (const Case& c : cases) {
    Image img = LoadAnimImageFromMemory(png, 4, 4, 0, 1, c.flags);
    Fill(100, 50, 200);
    SetColor(255, 255, 255);
    SetBlend(c.blend);
    SetAlpha(c.alpha);
    // At scale 8 from (40, 40), each texel covers 8 pixels. That puts (55, 55) in the middle
    // texels and (43, 43) and (70, 50) in the border. Light there gives 100 + 200 held at 255,
    // then 150, then 200.
    SetScale(8, 8);
    DrawImage(img, 40, 40, 0);
    SetScale(1, 1);
    ExpectColour(PixelAt(55, 55), c.middle[0], c.middle[1], c.middle[2], c.tolerance, c.what);
    ExpectColour(PixelAt(43, 43), 100, 50, 200, 0, std::string(c.what) + ", border");
    ExpectColour(PixelAt(70, 50), 100, 50, 200, 0, std::string(c.what) + ", border right");
    FreeImage(img);
  }
}

// Skipping clear margins and swapping in cheaper blends changes no pixel
// beyond rounding.
TEST_F(GraphicsWindowTest, DrawShortcutsChangeNoPixel) {
  // Two 6 x 6 frames. They hold one exact black pixel that kImageMasked clears, soft-alpha columns
  // 9 to 11 in frame 1, and elsewhere a scattered pattern with clear margins.
  std::string png = MakePNG(12, 6, [](int x, int y) {
    uint32_t colour = 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 40) << 8 | 0x80;
    if (x == 3 && y == 2) return 0xFF000000u;            // black: clear when masked
    if (x >= 9) return (uint32_t(x * 25) << 24) | 0x60A0E0u;  // soft alpha
    return (x + y) % 4 && x > 1 && y > 0 ? colour : 0u;
  });
  Image crisp = LoadAnimImageFromMemory(png, 6, 6, 0, 2, kImageMasked);
  Image smooth = LoadAnimImageFromMemory(png, 6, 6, 0, 2, kImageMasked | kImageFiltered);
  // The virtual screen is 1.6 times the window, so one virtual pixel covers 0.625 window pixels.
  SetVirtualResolution(kW * 1.6f, kH * 1.6f);
  // Draws the same 300 random sprites, plus text on every 50th draw, with shortcuts on or off. The
  // fixed seed 7 makes both passes issue identical calls, and blends are picked from every number
  // from MaskBlend to ShadeBlend.
  auto scene = [&](bool shortcuts) {
    SetDrawShortcuts(shortcuts);
    ResetGraphicsState();
    Cls();
    Fill(90, 60, 30);
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const float alphas[4] = {0, 1, 0.5f, 0.25f};
    for (int i = 0; i < 300; ++i) {
      SetBlend(pick(MaskBlend, ShadeBlend));
      SetAlpha(alphas[pick(0, 3)]);
      SetColor(pick(0, 255), pick(0, 255), pick(0, 255));
      SetRotation(float(pick(0, 359)));
      SetScale(pick(1, 40) / 8.f, pick(1, 40) / 8.f);
      DrawImage(pick(0, 1) ? crisp : smooth, float(pick(0, 260)), float(pick(0, 200)), pick(0, 1));
      if (i % 50 == 0) DrawText("Zanku", float(pick(0, 200)), float(pick(0, 180)));
    }
    return GrabPixmap(0, 0, kW, kH);
  };
  Pixmap literal = scene(false), fast = scene(true);
  // Turns shortcuts back on for the tests that follow.
  SetDrawShortcuts(true);
  // A trimmed quad interpolates from other corners: filtering may round a
  // channel the other way now and then, never by more than one step.
  int differ = 0, worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t a = ReadPixel(literal, x, y), b = ReadPixel(fast, x, y);
      differ += a != b;
      for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    }
  EXPECT_LE(worst, 1);
  // At most kW * kH / 1000 = 19 of the 19200 pixels may differ.
  EXPECT_LE(differ, kW * kH / 1000);
}

TEST_F(GraphicsWindowTest, ALayerDrawnOnlyBetweenOpaqueSpritesLooksAsDrawnWhole) {
  // A gradient of 20 texels over 200 virtual rows, sampled nearest, under a
  // row of opaque, filtered sprites, some touching, on a window 1.6 times
  // smaller than the virtual screen: edges fall between and on pixel centres.
  const float vw = kW * 1.6f, vh = kH * 1.6f, hair = 1.0f / 1024;
  Pixmap column = CreatePixmap(1, 20);
  // Row i has red i * 12 and blue i * 5, so every texel row has its own colour.
  for (int i = 0; i < 20; ++i) WritePixel(column, 0, i, 0xFF000000u | uint32_t(i * 12) << 16 | uint32_t(i * 5));
  Image layer = ImageFromPixmap(column, 0);
  FreePixmap(column);
  Image tile = LoadAnimImageFromMemory(
      MakePNG(16, 16, [](int x, int y) { return 0xFF204060u | uint32_t(x * 15) << 8 | uint32_t(y * 15); }), 16, 16,
      0, 1, kImageFiltered);
  MidHandleImage(tile);
  std::vector<std::pair<float, float>> at;
  // 13 tile centres 19 apart. The last six are moved 3 to the left, and every third tile sits 16
  // lower.
  for (int i = 0; i < 13; ++i) at.emplace_back(float(8 + 19 * i + (i > 6 ? -3 : 0)), float(57 + (i % 3 == 0 ? 16 : 0)));
  auto scene = [&](bool inParts) {
    ResetGraphicsState();
    Cls();
    SetVirtualResolution(vw, vh);
    SetBlend(SolidBlend);
    if (!inParts) {
      DrawImageRect(layer, 0, hair, vw, 200, 0);
    } else {
      // The rows of the layer above, between and below the sprites, cut at
      // the sprites' own edges.
      std::vector<std::array<float, 4>> cover;
      // OpaqueImageRect gives each tile's opaque box as left, top, right and bottom.
      for (auto [x, y] : at) {
        std::array<float, 4> r{};
        EXPECT_TRUE(OpaqueImageRect(tile, x, y, 0, r[0], r[1], r[2], r[3]));
        cover.push_back(r);
      }
      // The band edges are the layer's top and bottom plus each tile's top and bottom, sorted.
      std::vector<float> edges = {hair, hair + 200};
      for (const auto& r : cover) edges.insert(edges.end(), {r[1], r[3]});
      std::sort(edges.begin(), edges.end());
      // In each band the layer is drawn left to right, stopping at each tile that spans the whole
      // band and resuming at its right edge. Tiles are met in increasing x because at was built
      // that way.
      for (size_t e = 0; e + 1 < edges.size(); ++e) {
        float x = 0;
        for (const auto& r : cover) {
          if (r[1] > edges[e] || r[3] < edges[e + 1]) continue;
          DrawImageRectPart(layer, 0, hair, vw, 200, 0, x, edges[e], r[0], edges[e + 1]);
          x = r[2];
        }
        DrawImageRectPart(layer, 0, hair, vw, 200, 0, x, edges[e], vw, edges[e + 1]);
      }
    }
    // Tiles go on top in both scenes, so any difference would come from the layer pieces.
    for (auto [x, y] : at) DrawImage(tile, x, y, 0);
    return GrabPixmap(0, 0, kW, kH);
  };
  Pixmap whole = scene(false), parts = scene(true);
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += ReadPixel(whole, x, y) != ReadPixel(parts, x, y);
  // The pieced layer must match the whole one exactly, with no tolerance.
  EXPECT_EQ(differ, 0);
  FreePixmap(whole);
  FreePixmap(parts);
}

TEST_F(GraphicsWindowTest, ImagesDrawFramesTintedTurnedAndAfterReopening) {
  // Three 2 x 2 frames: red, green, blue.
  const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  // Three 2 x 2 frames side by side, where x / 2 picks the frame's colour.
  Image strip = LoadAnimImageFromMemory(MakePNG(6, 2, [&](int x, int) { return colours[x / 2]; }),
                                        2, 2, 0, 3, 0);
  Image white = LoadAnimImageFromMemory(MakePNG(2, 2, [](int, int) { return 0xFFFFFFFFu; }), 2, 2, 0, 1, 0);
  // Left half red, right half blue, handle at the top-left.
  Image halves = LoadAnimImageFromMemory(
      MakePNG(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; }), 2, 1, 0, 1, 0);
  SetBlend(SolidBlend);
  SetScale(4, 4);
  // At scale 4 from (10, 10), frame 1 covers pixels 10 to 17 on each axis.
  DrawImage(strip, 10, 10, 1);
  ExpectColour(PixelAt(10, 10), 0, 255, 0, 0, "frame 1 top-left");
  ExpectColour(PixelAt(17, 17), 0, 255, 0, 0, "frame 1 bottom-right");
  ExpectColour(PixelAt(18, 18), 0, 0, 0, 0, "past frame 1");
  SetColor(128, 255, 0);
  DrawImage(white, 30, 10, 0);
  // White tinted by (128, 255, 0) shows the tint itself.
  ExpectColour(PixelAt(33, 13), 128, 255, 0, 1, "tinted white");
  // A quarter turn clockwise: the left half ends up above the right half.
  SetColor(255, 255, 255);
  SetScale(10, 10);
  SetRotation(90);
  // The 2 x 1 image at scale 10 is 20 x 10, with its handle at (80, 40). Turned 90 clockwise, it
  // covers x 70..80 and y 40..60, red in rows 40..50 above blue in rows 50..60.
  DrawImage(halves, 80, 40, 0);
  ExpectColour(PixelAt(75, 45), 255, 0, 0, 0, "turned, top");
  ExpectColour(PixelAt(75, 55), 0, 0, 255, 0, "turned, bottom");
  ExpectColour(PixelAt(85, 45), 0, 0, 0, 0, "turned, right of the handle is empty");
  // A new window means a new GL context: textures come back by themselves.
  CloseGraphics();
  ASSERT_EQ(OpenGraphics(kW, kH, 0, 60), 1);
  ResetGraphicsState();
  Cls();
  SetBlend(SolidBlend);
  SetScale(4, 4);
  // Frame 2 is blue, drawn from the strip loaded before the window closed.
  DrawImage(strip, 10, 10, 2);
  ExpectColour(PixelAt(12, 12), 0, 0, 255, 0, "frame 2 after reopening");
}

TEST_F(GraphicsWindowTest, ANewModeKeepsTheWindowAndItsImages) {
  Image green = LoadAnimImageFromMemory(MakePNG(2, 2, [](int, int) { return 0xFF00FF00u; }), 2, 2, 0, 1, 0);
  // WindowsMade counts window creations, and a mode change must leave it unchanged.
  const long made = WindowsMade();
  ASSERT_EQ(OpenGraphics(kW * 2, kH * 2, 0, 60), 1);
  EXPECT_EQ(WindowsMade(), made) << "the window was made again";
  EXPECT_EQ(GraphicsWidth(), kW * 2);
  EXPECT_EQ(GraphicsHeight(), kH * 2);
  // Drawn past the old size, with the texture made before the change.
  ResetGraphicsState();
  Cls();
  SetBlend(SolidBlend);
  SetScale(4, 4);
  // At scale 4 the square covers 310..317 by 230..237, entirely beyond the old 160 x 120 window.
  DrawImage(green, kW * 2 - 10, kH * 2 - 10, 0);
  ExpectColour(PixelAt(kW * 2 - 7, kH * 2 - 7), 0, 255, 0, 0, "the old image in the larger window");
  ExpectColour(PixelAt(kW, kH), 0, 0, 0, 0, "cleared");
  ASSERT_EQ(OpenGraphics(kW, kH, 0, 60), 1);
  EXPECT_EQ(GraphicsWidth(), kW);
  EXPECT_EQ(WindowsMade(), made);
}

TEST_F(GraphicsWindowTest, VirtualResolutionScalesDrawing) {
  // A virtual screen twice the window halves every coordinate on the way to the window.
  SetVirtualResolution(kW * 2, kH * 2);
  SetBlend(SolidBlend);
  SetColor(255, 255, 255);
  DrawRect(40, 40, 40, 40);  // window pixels 20..39
  ExpectColour(PixelAt(20, 20), 255, 255, 255, 0, "inside, first");
  ExpectColour(PixelAt(39, 39), 255, 255, 255, 0, "inside, last");
  ExpectColour(PixelAt(40, 40), 0, 0, 0, 0, "outside");
  ExpectColour(PixelAt(19, 30), 0, 0, 0, 0, "outside left");
}

TEST_F(GraphicsWindowTest, GrabImageCopiesTheBackBuffer) {
  Image copy = CreateImage(8, 8, 1, 0);
  SetBlend(SolidBlend);
  SetColor(10, 20, 30);
  DrawRect(10, 10, 8, 4);
  SetColor(200, 150, 100);
  DrawRect(10, 14, 8, 4);
  // Copies the 8 x 8 back-buffer block at (10, 10) into copy: the dark rectangle on top, the light
  // one below.
  GrabImage(copy, 10, 10, 0);
  Cls();
  SetColor(255, 255, 255);
  DrawImage(copy, 50, 50, 0);
  ExpectColour(PixelAt(53, 51), 10, 20, 30, 0, "grabbed top");
  ExpectColour(PixelAt(53, 56), 200, 150, 100, 0, "grabbed bottom");
  Pixmap whole = GrabPixmap(-5, -5, 10, 10);  // partly outside the window
  ExpectColour(ReadPixel(whole, 0, 0), 0, 0, 0, 0, "outside the window");
}

TEST_F(GraphicsWindowTest, TextDrawsInsideItsBox) {
  SetBlend(AlphaBlend);
  DrawText("H", 10, 10);
  Pixmap box = GrabPixmap(0, 0, 40, 40);
  int inside = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      bool lit = (ReadPixel(box, x, y) & 0xFFFFFF) != 0;
      // The box is TextWidth by TextHeight from the drawing point, and no lit pixel may fall
      // outside it.
      bool inBox = x >= 10 && x < 10 + TextWidth("H") && y >= 10 && y < 10 + TextHeight();
      (inBox ? inside : outside) += lit;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

// What DrawImage covers (nearest sampling, mask blend) is what the masks say.
TEST_F(GraphicsWindowTest, MasksMatchTheDrawnPixels) {
  // An irregular 12 x 7 shape with holes.
  Image shape = LoadAnimImageFromMemory(MakePNG(12, 7, [](int x, int y) {
                                          bool on = (x * 7 + y * 3) % 5 < 3 || x == 0 || y == 6;
                                          return on ? 0xFFFFFFFFu : 0x00000000u;
                                        }),
                                        12, 7, 0, 1, 0);
  // A handle at (5, 3.5) places the pivot half a pixel between rows.
  SetImageHandle(shape, 5, 3.5f);
  Image probe = ProbeImage();
  struct Case {
    float rot, sx, sy;
  } cases[] = {{0, 1, 1},      {30, 1.5f, 1.5f}, {90, 1, 1},  {200, 2, 0.7f}, {-45, 1, 2},
               {0, 3, 2},      {45, 1, 1},       {135, 2, 2}, {17, 0.5f, 0.5f}, {270, -1, 1},
               {180, 2.5f, 1}};
  // Each case draws with MaskBlend and compares every pixel of the 80 x 80 area round the handle
  // with a probe overlap test at that pixel.
  for (const Case& c : cases) {
    ResetGraphicsState();
    Cls();
    SetBlend(MaskBlend);
    SetRotation(c.rot);
    SetScale(c.sx, c.sy);
    DrawImage(shape, 60, 60, 0);
    Pixmap drawn = GrabPixmap(0, 0, kW, kH);
    int mismatches = 0, lit = 0;
    for (int y = 20; y < 100; ++y)
      for (int x = 20; x < 100; ++x) {
        bool onScreen = (ReadPixel(drawn, x, y) & 0xFFFFFF) != 0;
        // The probe at (x, y) asks whether the turned and scaled mask covers window pixel (x, y).
        bool inMask = MasksOverlapScaled(shape, 60, 60, 0, c.rot, c.sx, c.sy, probe, x, y, 0, 0, 1, 1);
        lit += onScreen;
        mismatches += onScreen != inMask;
      }
    FreePixmap(drawn);
    EXPECT_GT(lit, 8) << c.rot;
    EXPECT_EQ(mismatches, 0) << "rotation " << c.rot << " scale " << c.sx << "x" << c.sy;
  }
}

TEST_F(GraphicsWindowTest, FlipCountsAndBatchesReachTheGPU) {
  Image white = LoadAnimImageFromMemory(MakePNG(2, 2, [](int, int) { return 0xFFFFFFFFu; }), 2, 2, 0, 1, 0);
  for (bool batched : {true, false}) {
    SetBatching(batched);
    Cls();
    ResetRenderStats();
    for (int i = 0; i < 20; ++i) DrawImage(white, float(i * 4), 100, 0);
    ExpectColour(PixelAt(76, 100), 255, 255, 255, 0, batched ? "batched" : "plain");
    // Batched, the 20 same-texture draws make one batch. Unbatched, each is its own.
    EXPECT_EQ(GetRenderStats().batches, batched ? 1 : 20);
  }
  long before = FlipCount();
  Flip(0);
  // Flip(-1) counts the same as Flip(0).
  Flip(-1);
  EXPECT_EQ(FlipCount(), before + 2);
}

}  // namespace
