/*
 * Gameplay tests use these helpers to turn character rows into level pixmaps through LevelColour,
 * either directly or as a PNG file that StartPlay loads. Image sets are either drawn as strips
 * with simple masks or loaded from the shipped files. Each set is built once and copied into
 * GameImg() on every install. GraphicsServiceReady and both image installers start the headless
 * platform themselves; Step opens a frame before every StepPlay.
 */
#include "tests/game/game_fixture.h"

#include <gtest/gtest.h>

#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/services/files.h"
#include "game/game_images.h"
#include "game/play.h"
#include "tests/support/headless.h"

// Any other character, '.' included, becomes opaque black.
uint32_t LevelColour(char cell) {
  switch (cell) {
    case '#': return 0xFFFFFFFF;
    case 'b': return 0xFFD0D0D0;
    case 'L': return 0xFFA00000;
    case 'o': return 0xFFF0F000;
    case 'S': return 0xFF00F000;
    case 'C': return 0xFF0000F0;
    case 'F': return 0xFFF00000;
    case 'f': return 0xFFE00000;
    case '1': return 0xFF800000;
    case '2': return 0xFF700000;
    case '<': return 0xFF0000C0;
    case '>': return 0xFF0000B0;
    default: return 0xFF000000;
  }
}

// The width is the longest row, and short rows are padded with '.'. For example, "S#" and "o" give
// a 2 x 2 pixmap whose cell (1, 1) is black.
Pixmap LevelPixmap(const std::vector<std::string>& rows) {
  size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  Pixmap pixmap = CreatePixmap(static_cast<int>(width), static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); r++)
    for (size_t c = 0; c < width; c++)
      WritePixel(pixmap, static_cast<int>(c), static_cast<int>(r),
                 LevelColour(c < rows[r].size() ? rows[r][c] : '.'));
  return pixmap;
}

// ADD_FAILURE records a failure without ending the test, and the false result lets the caller
// ASSERT on it.
bool GraphicsServiceReady() {
  UseHeadlessPlatform();
  Pixmap probe = CreatePixmap(1, 1);
  if (probe == 0) {
    ADD_FAILURE() << "the headless graphics service cannot make pixmaps";
    return false;
  }
  FreePixmap(probe);
  return true;
}

namespace {

// A strip of square frames, opaque white where inside(frame, x, y) holds.
template <typename Inside>
Image MakeStrip(int cell, int frames, Inside inside) {
  Pixmap pixmap = CreatePixmap(cell * frames, cell);
  for (int f = 0; f < frames; f++)
    for (int y = 0; y < cell; y++)
      for (int x = 0; x < cell; x++)
        WritePixel(pixmap, f * cell + x, y, inside(f, x, y) ? 0xFFFFFFFF : 0x00000000);
  // The strip goes through PNG bytes because the image is loaded from memory, with frames the size
  // of one cell.
  std::string png;
  EncodePNG(pixmap, 1, png);
  FreePixmap(pixmap);
  AutoMidHandle(true);
  return LoadAnimImageFromMemory(png, cell, cell, 0, frames, kImageMasked | kImageFiltered);
}

}  // namespace

void InstallFixtureImages() {
  UseHeadlessPlatform();
  // The set is built once per process; later calls only copy it into GameImg().
  static GameImages images = [] {
    GameImages g;
    g.imgTiles = MakeStrip(64, 16, [](int, int, int) { return true; });
    g.imgPlayer = MakeStrip(128, 16, [](int f, int x, int y) {
      // Frames other than 7 have a body of x 32..95 and y 32..127, which is 64 x 96.
      return f == 7 ? x >= 45 && x <= 82 && y >= 16 : x >= 32 && x < 96 && y >= 32;
    });
    auto core = [](int, int x, int y) { return x >= 16 && x < 48 && y >= 16 && y < 48; };
    g.imgFlame = MakeStrip(64, 16, core);
    g.imgEmber = MakeStrip(64, 16, core);
    g.imgDart = MakeStrip(64, 16, core);
    g.imgBrickBits = MakeStrip(16, 16, [](int, int, int) { return true; });
    return g;
  }();
  GameImg() = images;
}

void InstallShippedImages() {
  UseHeadlessPlatform();
  // The load switches into Files/241 under the source folder and then back. It starts from an
  // empty set, so the cached copy holds only what the load set.
  static GameImages images = [] {
    const std::string home = CurrentDir();
    ChangeDir(SourceDir() + "/Files/241");
    GameImg() = GameImages{};
    LoadGameImageFiles();
    ChangeDir(home);
    return GameImg();
  }();
  GameImg() = images;
}

std::unique_ptr<PlayWorld> NewWorld() { return std::make_unique<PlayWorld>(); }

std::unique_ptr<PlayWorld> StartedWorld(const std::vector<std::string>& rows, int livesOption) {
  std::unique_ptr<PlayWorld> world = NewWorld();
  // The level is written as a PNG because StartPlay takes a path.
  const std::string path = MakeTempDir() + "/level.png";
  Pixmap pixmap = LevelPixmap(rows);
  SavePixmapPNG(pixmap, path);
  FreePixmap(pixmap);
  StartPlay(*world, livesOption, path);
  return world;
}

PlayerInput Hold(bool right, bool left, bool jump) {
  PlayerInput input;
  // Only slot 0 is set, the one these helpers drive.
  input.right[0] = right;
  input.left[0] = left;
  input.jump[0] = jump;
  return input;
}

void Step(PlayWorld& world, const PlayerInput& input, int slowRun) {
  BeginFrame(0);
  // BeginFrame precedes each StepPlay so that every step runs as a frame of its own, at a 1280 x
  // 960 screen.
  StepPlay(world, input, slowRun, 1, 1280, 960);
}

// The level is 48 cells wide and 8 rows tall, with the start 'S' on row 4.
const std::vector<std::string> kBusyLevel = {
    "................................................",
    "..........C..............C......................",
    "................................................",
    "....o.....o....o....F...o....o.......f....o.....",
    "..S.............................................",
    "..........bbb.......................>.......<...",
    "#####LL12LL######bb####LLLLL###########2211#####",
    "################################################",
};
