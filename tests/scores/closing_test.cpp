#include "scores/closing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "engine/assets.h"
#include "engine/services/log.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "scores/score_file.h"
#include "tests/scores/scripted.h"
#include "tests/support/headless.h"

TEST(Closing, SavesSaysGoodbyeAndWaitsForAFreshInput) {
  ScratchGameFolder folder;
  ASSERT_EQ(::symlink((SourceDir() + "/Files/Common").c_str(), (folder.files + "/Common").c_str()),
            0);
  OpenLog(folder.files + "/Debug.txt");
  ScoreData() = ScoreState();
  ScoreData().ScoreList.push_back(NewScoreRecord(42, 1, 0));
  Assets().fontScaleA = 0.5f;

  // Closed with Alt+F4; then F11 alone (which must not leave the page), then a click.
  ScriptFromNow(
      "0 press LAlt\n0 press F4\n2 release F4\n3 release LAlt\n5 press F11\n"
      "7 mousedown 1\n9 mouseup 1\n10 release F11");
  ASSERT_EQ(OpenGraphics(800, 600, 0, 60), 1);  // the game's own window
  const long windows = WindowsMade();
  const long flips = FlipCount();
  int code = -1;
  try {
    CloseProgram();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FlipCount(), flips + 1);  // the page is drawn once
  EXPECT_EQ(MouseDown(1), 1);         // it was the click that ended the wait
  EXPECT_EQ(WindowsMade(), windows) << "the page opened a window of its own";
  EXPECT_EQ(GraphicsOpen(), 0);
  EXPECT_EQ(Assets().fontScaleA, 1.0f);
  // The page's fonts and logos come from the shared folder.
  char common[4096];
  ASSERT_NE(::realpath((SourceDir() + "/Files/Common").c_str(), common), nullptr);
  EXPECT_EQ(CurrentDir(), common);

  ChangeDir(folder.home);
  std::string scores, log;
  ASSERT_TRUE(ReadAllBytes(folder.files + "/241/scores.dat", scores));
  EXPECT_EQ(scores.rfind("42|Player|0|", 0), 0u) << scores;
  ASSERT_TRUE(ReadAllBytes(folder.files + "/Debug.txt", log));
  EXPECT_NE(log.find("Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n"), std::string::npos)
      << log;
  WriteLog("after closing");  // the log is closed: nothing more is written
  std::string again;
  ReadAllBytes(folder.files + "/Debug.txt", again);
  EXPECT_EQ(again, log);
  ScoreData() = ScoreState();
}
