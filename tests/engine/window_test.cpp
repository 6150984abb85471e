// The real executable in a real window (under Xvfb): the title screen draws,
// F11 saves it, and Escape leaves through the closing page with exit code 0;
// the window carries the desktop's name for the game and the game's icon.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "engine/services/graphics.h"
#include "tests/support/headless.h"
#include "build_paths.h"

TEST(Window, TitleScreenDrawsAndEscapeLeavesCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  UseHeadlessPlatform();  // for the PNG reader only
  std::string dir = MakeTempDir();
  ASSERT_EQ(std::system(("cp -r '" + SourceDir() + "/Files' '" + dir + "/'").c_str()), 0);
  std::system(("rm -f '" + dir + "/Files/'*.png '" + dir + "/Files/Setup.ini'").c_str());
  std::ofstream(dir + "/script.txt") << "700 press F11\n702 release F11\n"
                                        "720 press Escape\n722 release Escape\n"
                                        "730 idle 5\n730 press Space\n";
  std::string cmd = "cd '" + dir + "' && timeout 300 '" ZANKU_BINARY_DIR
                    "/zanku' --input script.txt --frames 2000 > run.out 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::string found = dir + "/found.txt";
  std::system(("ls '" + dir + "/Files/' | grep 'Screenshot_' > '" + found + "'").c_str());
  std::ifstream list(found);
  std::string name;
  ASSERT_TRUE(std::getline(list, name)) << "no screenshot was saved";
  Pixmap shot = LoadPixmap(dir + "/Files/" + name);
  ASSERT_NE(shot, 0);
  EXPECT_EQ(PixmapWidth(shot), 800);
  EXPECT_EQ(PixmapHeight(shot), 600);
  std::set<uint32_t> colours;
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 7) colours.insert(ReadPixel(shot, x, y));
  EXPECT_GT(colours.size(), 50u) << "the title screen looks blank";
  FreePixmap(shot);
}

TEST(Window, CarriesTheDesktopNameAndTheGamesIcon) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  if (std::system("command -v xprop > /dev/null") != 0) GTEST_SKIP() << "needs xprop (x11-utils)";
  std::string dir = MakeTempDir();
  ASSERT_EQ(std::system(("cp -r '" + SourceDir() + "/Files' '" + dir + "/'").c_str()), 0);
  // Asked as soon as the window is up: its class (both halves) and the size
  // of its icon, the first two numbers of the property; then the game goes.
  std::string cmd = "cd '" + dir + "' && env -u SDL_VIDEO_X11_WMCLASS '" ZANKU_BINARY_DIR
                    "/zanku' > run.out 2>&1 & game=$!; "
                    "title='#241 : Space Zanku in a Velmo Vorerod'; "
                    "for i in $(seq 300); do xprop -name \"$title\" -notype WM_CLASS > '" + dir +
                    "/class.txt' 2> /dev/null && break; sleep 0.2; done; "
                    "xprop -name \"$title\" -f _NET_WM_ICON 32c ' $0 $1' _NET_WM_ICON > '" + dir +
                    "/icon.txt' 2>&1; kill -KILL $game; wait $game";
  std::system(cmd.c_str());
  std::string line;
  std::getline(std::ifstream(dir + "/class.txt"), line);
  EXPECT_EQ(line, "WM_CLASS = \"space-zanku\", \"space-zanku\"");
  std::getline(std::ifstream(dir + "/icon.txt"), line);
  EXPECT_EQ(line, "_NET_WM_ICON(CARDINAL) 64 64");
}
