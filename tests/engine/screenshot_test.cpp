/*
 * Checks how a title becomes a file name, where and under what name each shot is saved, what it
 * logs and shows, and, in a window, that the file holds the frame as drawn. Each platform test
 * builds a Platform, whose fixed clock gives every shot the one name kShot, and a
 * GameFolderFixture, whose files folder and log the checks read.
 */
#include "engine/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/platform.h"
#include "tests/engine/engine_fixture.h"

namespace {

const char kShot[] = "Space Zanku in a Velmo Vorerod (Screenshot_07 Dec 2026_153605)";

// Set up and torn down around one test; clearing the frame's messages lets the test count only
// those the shots add.
struct Platform {
  explicit Platform(bool headless) {
    PlatformOptions options;
    options.headless = headless;
    InitPlatform(options);
    SetFakeDateTime("07 Dec 2026", "15:36:05");
    Frame().messages.clear();
  }
  ~Platform() {
    SetFakeDateTime("", "");
    ShutdownPlatform();
  }
};

}  // namespace

TEST(Screenshot, CleanFileNameDropsWhatFileSystemsReject) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Space Zanku in a Velmo Vorerod (Screenshot_07 Dec 2026_15:36:05)", kShot},
      {"a#b'c,d`e.f\\g/h:i|j*k?l\"m", "abcdefghijklm"},
      {"v1.2: \"best\" run?", "v12 best run"},
      {"(ok) - [fine] & more!", "(ok) - [fine] & more!"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanFileName(c.in), c.out) << c.in;
}

TEST(Screenshot, SavesInFilesLogsAndNeverReplacesAnEarlierShot) {
  Platform platform(true);
  GameFolderFixture folder;
  OpenGraphics(640, 480, 0, 60);
  TakeScreenshot();
  TakeScreenshot();  // the same second
  EXPECT_EQ(CurrentDir(), folder.game);
  EXPECT_EQ(FileType(folder.files + "/" + kShot + ".png"), 1);
  // A second shot in the same second gets " 2" after the name instead of replacing the first.
  EXPECT_EQ(FileType(folder.files + "/" + kShot + " 2.png"), 1);
  std::vector<std::string> expected;
  for (std::string name : {std::string(kShot) + ".png", std::string(kShot) + " 2.png"}) {
    for (std::string line : std::vector<std::string>{"", "\tScreenshot", "\tGrabbing Screenshot", "\tSaving Screenshot : " + name,
                             "\tSaved Screenshot 1", ""}) {
      expected.push_back(line);
    }
  }
  EXPECT_EQ(folder.LogLines(), expected);
  ASSERT_EQ(Frame().messages.size(), 2u);
  EXPECT_EQ(Frame().messages.back().txt, "Saved Screenshot");
  EXPECT_EQ(Frame().messages.back().c, 1);
  Pixmap saved = LoadPixmap(folder.files + "/" + kShot + ".png");
  EXPECT_EQ(PixmapWidth(saved), 640);
  EXPECT_EQ(PixmapHeight(saved), 480);
  FreePixmap(saved);
}

TEST(Screenshot, WindowPixelsReachTheFile) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under Xvfb)";
  Platform platform(false);
  GameFolderFixture folder;
  ASSERT_EQ(OpenGraphics(640, 480, 0, 60), 1);
  // The game draws in a 1280 by 960 space shown in the 640 by 480 window, so every coordinate
  // halves: red fills the left half and blue the top right quarter.
  Gfx().screenWidth = 1280;
  Gfx().screenHeight = 960;
  SetVirtualResolution(1280, 960);
  Cls();
  SetBlend(SolidBlend);
  SetAlpha(1);
  SetColor(255, 0, 0);
  DrawRect(0, 0, 640, 960);
  SetColor(0, 0, 255);
  DrawRect(640, 0, 640, 480);  // the bottom right quarter stays black
  Pixmap screen = GrabPixmap(0, 0, 640, 480);
  TakeScreenshot();
  Pixmap shot = LoadPixmap(folder.files + "/" + kShot + ".png");
  ASSERT_NE(shot, 0);
  // The grab was taken before the shot, so a zero count means the file holds the frame without
  // anything the shot draws afterwards.
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) differing += ReadPixel(shot, x, y) != ReadPixel(screen, x, y);
  }
  EXPECT_EQ(differing, 0);
  ASSERT_EQ(PixmapWidth(shot), 640);
  ASSERT_EQ(PixmapHeight(shot), 480);
  // The notice is drawn after the grab, over the middle: the corners tell.
  EXPECT_EQ(ReadPixel(shot, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(ReadPixel(shot, 5, 475), 0xFFFF0000u);
  EXPECT_EQ(ReadPixel(shot, 635, 5), 0xFF0000FFu);
  EXPECT_EQ(ReadPixel(shot, 635, 475), 0xFF000000u);
  // On either side of pixel 320, where the halved red edge falls.
  EXPECT_EQ(ReadPixel(shot, 315, 200), 0xFFFF0000u);
  EXPECT_EQ(ReadPixel(shot, 325, 200), 0xFF0000FFu);
  FreePixmap(shot);
  FreePixmap(screen);
}
