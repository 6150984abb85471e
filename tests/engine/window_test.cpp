// The real executable in a real window (under Xvfb): the title screen draws,
// F11 saves it, and Escape leaves through the closing page with exit code 0.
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
