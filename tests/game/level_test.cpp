// The level image, the field pass's spin and launchers, the camera, and the
// drops the camera cannot see to the bottom of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/setup_file.h"
#include "game/camera.h"
#include "game/field.h"
#include "tests/game/game_fixture.h"
#include "tests/support/headless.h"
#include "tools/route/route_drops.h"

namespace {

struct ColourRule {
  const char* name;
  uint32_t argb;
  int kind;   // -1: the cell keeps what it held
  int spin;
  int angle;  // of cell (5, 7), whose plain angle is 540
  int hazardType, hazardAng;
  int coins;
};

TEST(LevelTest, EachColourRuleAtColumn5Row7) {
  ASSERT_TRUE(GraphicsServiceReady());
  const ColourRule rules[] = {
      {"white", 0xFFFFFFFF, KindBlock, 4, 540, 0, 0, 0},
      {"near white reduces to white", 0xFFFFFAF0, KindBlock, 4, 540, 0, 0, 0},
      {"alpha is ignored", 0x00FFFFFF, KindBlock, 4, 540, 0, 0, 0},
      {"grey 13", 0xFFD0D0D0, KindBrick1, 4, 540, 0, 0, 0},
      {"grey 12", 0xFFC5CACF, KindBrick3, 4, 540, 0, 0, 0},
      {"grey 11", 0xFFB0B0B0, KindBrick4, 4, 540, 0, 0, 0},
      {"red 15", 0xFFF00000, KindFireBar, 4, 540, 0, 0, 0},
      {"red 14 turns back", 0xFFE00000, KindFireBar, -4, 540, 0, 0, 0},
      {"red 10", 0xFFA00000, KindLava, 4, 540, 0, 0, 0},
      {"red 8 fireball", 0xFF800000, KindLava, 4, 540, kFireball, -60, 0},
      {"red 7 fireball", 0xFF7F0F0F, KindLava, 4, 540, kFireball, 60, 0},
      {"yellow coin", 0xFFF0F000, KindCoin, 4, 540, 0, 0, 1},
      {"green start", 0xFF00F000, KindEmpty, 4, 540, 0, 0, 0},
      {"blue crusher", 0xFF0000F0, KindEmpty, 4, 540, kCrusher, 0, 0},
      {"blue 12 left launcher", 0xFF0000C0, KindLauncherLeft, 2, 540, 0, 0, 0},
      {"blue 11 right launcher", 0xFF0000B0, KindLauncherRight, 2, 540, 0, 0, 0},
      {"black", 0xFF000000, -1, 4, 540, 0, 0, 0},
      {"unlisted colour", 0xFF123456, -1, 4, 540, 0, 0, 0},
      {"red 9 has no rule", 0xFF900000, -1, 4, 540, 0, 0, 0},
  };
  for (const ColourRule& rule : rules) {
    SCOPED_TRACE(rule.name);
    auto world = NewWorld();
    PlayingField& f = world->field;
    f.Kind(5, 7) = 77;  // what the cell held before
    Pixmap pixmap = CreatePixmap(8, 9);
    WritePixel(pixmap, 5, 7, rule.argb);
    const LevelInfo info = LoadLevelPixmap(f, world->fx, pixmap);
    FreePixmap(pixmap);
    EXPECT_EQ(f.Kind(5, 7), rule.kind < 0 ? 77 : rule.kind);
    EXPECT_EQ(f.spin[PlayingField::Index(5, 7)], rule.spin);
    EXPECT_EQ(f.angle[PlayingField::Index(5, 7)], rule.angle);
    EXPECT_EQ(info.coinsTotal, rule.coins);
    if (rule.hazardType == 0) {
      EXPECT_TRUE(world->fx.hazards.empty());
    } else {
      ASSERT_EQ(world->fx.hazards.size(), 1u);
      const die& h = world->fx.hazards[0];
      EXPECT_EQ(h.t, rule.hazardType);
      EXPECT_EQ(h.ang, rule.hazardAng);
      EXPECT_EQ(h.x, 320);
      EXPECT_EQ(h.y, 448);
    }
  }
}

TEST(LevelTest, StartFireballAnglesLaunchersAndWhatIsKept) {
  ASSERT_TRUE(GraphicsServiceReady());
  auto world = NewWorld();
  PlayingField& f = world->field;
  f.Kind(40, 2) = KindBlock;  // outside the small image: must survive
  f.Kind(2, 1) = KindBlock;   // inside and black: survives too
  // 6 x 8 image: two start pixels, a red-8 fireball at column 0 row 3,
  // launchers at (4, 7) and (5, 7).
  Pixmap pixmap = CreatePixmap(6, 8);
  WritePixel(pixmap, 1, 5, LevelColour('S'));
  WritePixel(pixmap, 3, 2, LevelColour('S'));
  WritePixel(pixmap, 3, 1, LevelColour('S'));
  WritePixel(pixmap, 0, 3, LevelColour('1'));
  WritePixel(pixmap, 4, 7, LevelColour('>'));
  WritePixel(pixmap, 5, 7, LevelColour('<'));
  const LevelInfo info = LoadLevelPixmap(f, world->fx, pixmap);
  FreePixmap(pixmap);
  // The last start in column-then-row order wins: column 3, row 2.
  EXPECT_EQ(info.startX, 3 * 64 + 32);
  EXPECT_EQ(info.startY, 2 * 64 + 64);
  ASSERT_EQ(world->fx.hazards.size(), 1u);
  EXPECT_EQ(world->fx.hazards[0].ang, -90);
  EXPECT_EQ(f.angle[PlayingField::Index(4, 7)], 494);  // 495 rounded down to even
  EXPECT_EQ(f.angle[PlayingField::Index(5, 7)], 540);
  EXPECT_EQ(f.Kind(40, 2), KindBlock);
  EXPECT_EQ(f.angle[PlayingField::Index(40, 2)], 45 * 42);  // angles are rewritten everywhere
  EXPECT_EQ(f.Kind(2, 1), KindBlock);

  // The launcher at (5, 7) reads 182 after its first spin and fires 89 frames
  // later, then every 180 frames.
  std::vector<int> shots;
  for (int frame = 1; frame <= 500; frame++) {
    const size_t before = world->fx.hazards.size();
    FieldPass(f, world->fx, 0, 0, 1280, 960);
    if (frame == 1) {
      EXPECT_EQ(f.angle[PlayingField::Index(5, 7)], 182);
    }
    for (size_t i = before; i < world->fx.hazards.size(); i++) {
      const die& d = world->fx.hazards[i];
      if (d.x == 5 * 64) {
        EXPECT_EQ(d.t, kDartLeft);
        shots.push_back(frame);
      }
    }
  }
  EXPECT_EQ(shots, (std::vector<int>{90, 270, 450}));
}

TEST(LevelTest, MissingLevelKeepsTheFieldAndGivesNothing) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  world->field.Kind(3, 3) = KindBlock;
  world->field.angle[PlayingField::Index(3, 3)] = 17;
  const LevelInfo info = LoadLevel(world->field, world->fx, "/nonexistent/levels/001.png");
  EXPECT_EQ(info.coinsTotal, 0);
  EXPECT_EQ(info.startX, 0);
  EXPECT_EQ(info.startY, 0);
  EXPECT_EQ(world->field.Kind(3, 3), KindBlock);
  EXPECT_EQ(world->field.angle[PlayingField::Index(3, 3)], 17);
}

TEST(FieldTest, SpinCrumbleAndSolidity) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  PlayingField& f = world->field;
  const int bar = PlayingField::Index(1, 1), brick = PlayingField::Index(2, 2);
  f.kind[bar] = KindFireBar, f.angle[bar] = 2, f.spin[bar] = -4;
  f.kind[brick] = KindBrick1;
  FieldPass(f, world->fx, 0, 0, 1280, 960);
  EXPECT_EQ(f.angle[bar], 358);  // turning back wraps below 0
  // Four frames of standing on a brick cost it a stage; sixteen clear it.
  int stages = 0;
  for (int frame = 1; frame <= 16 * 5; frame++) {
    if (f.kind[brick] == KindEmpty) break;
    const int before = f.kind[brick];
    f.hits[brick]++;
    FieldPass(f, world->fx, 0, 0, 1280, 960);
    if (f.kind[brick] != before) {
      EXPECT_EQ(frame % 4, 0) << "frame " << frame;
      stages++;
    }
  }
  EXPECT_EQ(stages, 4);
  EXPECT_EQ(f.kind[brick], KindEmpty);
  EXPECT_EQ(world->fx.debris.size(), 32u);  // eight pieces per stage

  const int solid[] = {0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1};
  for (int kind = 0; kind <= 11; kind++) EXPECT_EQ(IsSolidKind(kind), solid[kind]) << kind;
  EXPECT_EQ(SolidCell(f, 0, -1), 1);  // outside counts as solid for the crusher
  EXPECT_EQ(SolidCell(f, 0, kFieldRows), 1);
}

TEST(CameraTest, StartLeadEasingAndClamps) {
  CameraState cam;
  InitCamera(cam, 100, 200, 1280, 960);
  EXPECT_FLOAT_EQ(cam.camX, 100 - 640);  // no clamping at the start
  EXPECT_FLOAT_EQ(cam.camY, 200 - 0.65f * 960);
  UpdateCamera(cam, 100, 200, 1, 1280, 960);
  EXPECT_EQ(cam.camX, 0);
  EXPECT_EQ(cam.camY, 0);
  // Far right and bottom: the view stops at the world's edge.
  for (int i = 0; i < 200; i++) UpdateCamera(cam, 32760, 4096, 1, 1280, 960);
  EXPECT_EQ(cam.camX, 31488);
  EXPECT_EQ(cam.camY, 3136);
  // Eases a sixteenth of the way, then snaps within 8 pixels.
  CameraState ease;
  ease.camX = 5000, ease.camY = 1000;
  UpdateCamera(ease, 5000 + 0.35f * 1280 + 160, 1000 + 0.65f * 960, 1, 1280, 960);
  EXPECT_FLOAT_EQ(ease.camX, 5010);
  EXPECT_FLOAT_EQ(ease.camY, 1000);
  // Facing left slides the lead to 0.65 by 0.01 a frame.
  for (int i = 0; i < 10; i++) UpdateCamera(ease, 6000, 1500, -1, 1280, 960);
  EXPECT_NEAR(ease.leadFraction, 0.45f, 1e-4);
  for (int i = 0; i < 100; i++) UpdateCamera(ease, 6000, 1500, -1, 1280, 960);
  EXPECT_NEAR(ease.leadFraction, 0.65f, 0.011f);
}

bool Inside(const ScreenRect& r, float x, float y) {
  // Half-open, as a rasteriser takes a pixel centre on a shared edge once.
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

TEST(BackgroundTest, UncoveredPartsFillExactlyWhatTheCoverLeaves) {
  const ScreenRect area{0, 0.25f, 200, 150.25f};
  // Tiles as the field places them: rows 64 apart, with the 63-pixel step
  // where a truncated screen position changes sign, and a cell left empty.
  std::vector<ScreenRect> grid;
  for (float y : {-10.0f, 53.0f, 117.0f})
    for (float x : {-20.0f, 43.0f, 107.0f, 171.0f})
      if (!(x == 107 && y == 53)) grid.push_back({x, y, x + 64, y + 64});
  struct Case {
    const char* name;
    std::vector<ScreenRect> cover;
    size_t mostParts;
  } cases[] = {
      {"no cover: the whole area", {}, 1},
      {"covered in full", {{-5, -5, 300, 300}}, 0},
      {"a column gap down the middle is one part", {{0, 0, 80, 200}, {120, -50, 200, 160}}, 1},
      {"covers outside the area and empty covers change nothing", {{-50, 0, -1, 100}, {10, 10, 10, 90}}, 1},
      {"tile grid with a gap and an overlap", grid, 6},
      {"overlapping covers", {{10, 10, 60, 60}, {40, 40, 90, 90}, {40, 40, 60, 60}}, 6},
  };
  std::vector<float> xs, ys;
  for (float t = -1; t <= 201; t += 0.5f) xs.push_back(t), ys.push_back(t);
  for (const Case& c : cases) {
    const std::vector<ScreenRect> parts = UncoveredParts(area, c.cover);
    EXPECT_LE(parts.size(), c.mostParts) << c.name;
    // Probe on every edge as well as between them.
    std::vector<float> px = xs, py = ys;
    for (const ScreenRect& r : c.cover) px.insert(px.end(), {r.x0, r.x1}), py.insert(py.end(), {r.y0, r.y1});
    py.insert(py.end(), {area.y0, area.y1});
    for (float x : px) {
      for (float y : py) {
        const bool covered = std::any_of(c.cover.begin(), c.cover.end(),
                                         [&](const ScreenRect& r) { return Inside(r, x, y); });
        const long inParts = std::count_if(parts.begin(), parts.end(),
                                           [&](const ScreenRect& r) { return Inside(r, x, y); });
        const long wanted = Inside(area, x, y) && !covered ? 1 : 0;
        ASSERT_EQ(inParts, wanted) << c.name << " at " << x << ", " << y;
      }
    }
  }
}

TEST(FieldTest, CoverIsTheOpaqueTilesTheBudgetLetsThrough) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallShippedImages();
  // Drawn in column order: block, coin (not opaque), lava, block, brick.
  auto world = StartedWorld({"#L.", "oS#", "..b"});
  FrameState& frame = Frame();
  int* settings = ::Setup().settings;
  const int savedLimit = frame.drawLimit[1], savedSlow = settings[kSetSlowSystem];
  const int savedDrop = frame.dropFrame;
  struct Case {
    const char* name;
    int limit, slow, drop;
    size_t cover;
  } cases[] = {
      {"all five drawn, the coin shows what is under it", 100, 0, 0, 4},
      {"the budget stops after the coin", 2, 0, 0, 1},
      {"the budget stops after the lava", 3, 0, 0, 2},
      {"a frame slow-system mode leaves out", 100, 1, 1, 0},
      {"a frame slow-system mode draws", 100, 1, 0, 4},
  };
  const float camX = -100.5f, camY = -30.25f;
  for (const Case& c : cases) {
    BeginFrame(0);
    frame.drawLimit[1] = c.limit, settings[kSetSlowSystem] = c.slow, frame.dropFrame = c.drop;
    const std::vector<ScreenRect> cover = FieldCover(world->field, camX, camY, 1280, 960);
    EXPECT_EQ(cover.size(), c.cover) << c.name;
    // Each lies where its tile is drawn, a sliver up and left at most.
    for (const ScreenRect& r : cover) {
      const float x = std::ceil(r.x0), y = std::ceil(r.y0);
      EXPECT_NEAR(r.x0, x, 0.05f) << c.name;
      EXPECT_NEAR(r.y0, y, 0.05f) << c.name;
      EXPECT_FLOAT_EQ(r.x1 - r.x0, 64) << c.name;
      EXPECT_FLOAT_EQ(r.y1 - r.y0, 64) << c.name;
      EXPECT_EQ(std::fmod(x - 100, 64.0f), 0) << c.name;
      EXPECT_EQ(std::fmod(y - 30, 64.0f), 0) << c.name;
    }
  }
  frame.drawLimit[1] = savedLimit, settings[kSetSlowSystem] = savedSlow, frame.dropFrame = savedDrop;
}

// Both shapes of the virtual screen: 4:3 and wide.
constexpr int kScreens[2][2] = {{1280, 960}, {1600, 900}};

std::string Describe(const std::vector<DangerCell>& hazards) {
  std::string text;
  for (const DangerCell& h : hazards)
    text += "\n  " + h.what + " reaches column " + std::to_string(h.column) + ", row " +
            std::to_string(h.row);
  return text;
}

// A floor (row 3) ending at a three-wide shaft (columns 5-7) that falls 20
// rows; the first screen height under the edge is rows 3 to 17.
TEST(DropTest, HazardsInTheFirstScreenHeightUnderAnEdgeAreFound) {
  ASSERT_TRUE(GraphicsServiceReady());
  const std::vector<std::string> shaft = {
      "############", "#.......####", "#.......####",
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> edit;
    int drops960, drops900;  // drops found on each screen
    const char* hazard;      // what the 4:3 screen finds below, "" for nothing
  };
  const Case cases[] = {
      {"a plain shaft", [](auto&) {}, 1, 1, ""},
      {"darts across it", [](auto& m) { m[10][8] = '<'; }, 1, 1,
       "dart from the launcher at column 8, row 10"},
      {"darts on the screen's last row", [](auto& m) { m[17][8] = '<'; }, 1, 1,
       "dart from the launcher at column 8, row 17"},
      {"darts a row deeper", [](auto& m) { m[18][8] = '<'; }, 1, 1, ""},
      {"a fireball rising from lava below", [](auto& m) { m[21][6] = '1'; }, 1, 1,
       "fireball from the lava at column 6, row 21"},
      {"a fire bar sweeping through the wall", [](auto& m) { m[10][10] = 'F'; }, 1, 1,
       "fire bar pivoted at column 10, row 10"},
      {"a fire bar a cell further", [](auto& m) { m[10][11] = 'F'; }, 1, 1, ""},
      {"a crusher in the shaft", [](auto& m) { m[6][6] = 'C'; }, 1, 1,
       "crusher starting at column 6, row 6"},
      // Five rows show below a standing hero on 4:3, not on the wide screen.
      {"a five-row fall", [](auto& m) { m[8] = "############"; }, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> rows = shaft;
    while (rows.size() < 23) rows.push_back("#####...####");
    rows.push_back("############");
    c.edit(rows);
    auto world = NewWorld();
    Pixmap pixmap = LevelPixmap(rows);
    LoadLevelPixmap(world->field, world->fx, pixmap);
    FreePixmap(pixmap);
    const int expected[2] = {c.drops960, c.drops900};
    for (int s = 0; s < 2; s++) {
      const std::vector<Drop> drops = FindDrops(world->field, world->fx, kScreens[s][0], kScreens[s][1]);
      ASSERT_EQ(static_cast<int>(drops.size()), expected[s]) << kScreens[s][0] << " wide";
      if (drops.empty()) continue;
      EXPECT_EQ(drops[0].column, 5);
      EXPECT_EQ(drops[0].row, 2);
      EXPECT_EQ(drops[0].fromColumn, 4);
      if (s == 1) continue;
      const bool found = std::any_of(drops[0].hazards.begin(), drops[0].hazards.end(),
                                     [&](const DangerCell& h) { return h.what == c.hazard; });
      if (*c.hazard) {
        EXPECT_TRUE(found) << Describe(drops[0].hazards);
      } else {
        EXPECT_TRUE(drops[0].hazards.empty()) << Describe(drops[0].hazards);
      }
    }
  }
}

// The shipped level keeps every drop clear: whatever hurts lies deeper than
// a screen height under the edge, where a falling hero has seen it coming.
TEST(DropTest, ShippedLevelHasNoHazardUnderADropsEntry) {
  UseHeadlessPlatform();
  auto world = NewWorld();
  const LevelInfo level =
      LoadLevel(world->field, world->fx, SourceDir() + "/Files/241/levels/001.png");
  ASSERT_GT(level.coinsTotal, 0);
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen[0]) + " x " + std::to_string(screen[1]));
    const std::vector<Drop> drops = FindDrops(world->field, world->fx, screen[0], screen[1]);
    // The finale's shaft, the deepest drop, is among them.
    EXPECT_TRUE(std::any_of(drops.begin(), drops.end(), [](const Drop& d) {
      return d.column == 421 && d.row == 19 && d.depth == 26;
    }));
    for (const Drop& d : drops) {
      EXPECT_TRUE(d.hazards.empty()) << "drop at column " << d.column << ", row " << d.row
                                     << Describe(d.hazards);
    }
  }
}

}  // namespace
