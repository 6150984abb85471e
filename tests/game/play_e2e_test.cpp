// A whole play of the shipped level, headless and scripted as a player would
// drive it: one life, run right and jump the step into the lava, then a name; the
// hand-off must leave exactly one record in "scores.dat".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/frame.h"
#include "engine/flow/main_flow.h"
#include "engine/setup_file.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "game/game_images.h"
#include "game/play.h"
#include "game/play_state.h"
#include "scores/score_file.h"
#include "tests/support/headless.h"

namespace {

// Events from the flip count `base` on.
std::string PlayScript(long base) {
  std::string s;
  auto at = [&s, base](int frame, const std::string& event) {
    s += std::to_string(base + frame) + " " + event + "\n";
  };
  at(0, "press Right");
  // One jump, over the step near the start, then on into the first lava.
  // Jump with Up: the play needs no start key.
  at(20, "press Up");
  at(22, "release Up");
  at(300, "release Right");  // the play is long over by now
  at(380, "press Return");    // past the results
  at(382, "release Return");
  for (int f = 400; f < 420; f += 2) {
    at(f, "press Backspace");
    at(f + 1, "release Backspace");
  }
  at(430, "type Tester");
  at(460, "press Return");
  at(462, "release Return");
  return s;
}

TEST(PlayEndToEnd, ACoinThenLavaLeavesExactlyOneRecord) {
  const std::string files = SourceDir() + "/Files";
  ASSERT_EQ(FileType(files + "/241/levels/001.png"), 1) << "the shipped level is missing";
  UseHeadlessPlatform();
  const std::string dir = MakeTempDir();
  ASSERT_EQ(std::system(("cp -r '" + files + "/241' '" + dir + "/241' && rm -f '" + dir +
                         "/241/scores.dat'*")
                            .c_str()),
            0);
  const std::string home = CurrentDir();
  const SetupState setup = ::Setup();
  const FlowState flow = Flow();
  const ScoreState scores = ScoreData();
  ASSERT_TRUE(ChangeDir(dir + "/241"));
  SetDefaultSettings();
  LoadGameImageFiles();
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 1000;
  ScoreData().ScoreList.clear();
  ScoreData().PlayerName = "Player";
  Flow().livesOption = 2;
  Flow().slowRun = 0;
  Flow().gameState = 1;
  std::string why;
  ASSERT_TRUE(ParseInputScript(PlayScript(FlipCount()), &why)) << why;

  PlayGame();

  const PlayState& play = World().play;
  EXPECT_EQ(play.lives, 0);  // the lava took the only life
  EXPECT_EQ(play.endCode, 1);
  EXPECT_GE(play.score, 1);  // coins lie on the way
  Stream stream = ReadFile("scores.dat");
  ScoreData().ScoreList.clear();
  const int read = stream ? ReadScores(stream) : 0;
  if (stream) CloseStream(stream);
  const std::list<Scores> records = ScoreData().ScoreList;

  ChangeDir(home);
  ::Setup() = setup;
  Flow() = flow;
  ScoreData() = scores;
  ResetInput();

  ASSERT_EQ(read, 1);
  ASSERT_EQ(records.size(), 1u);
  const Scores& r = records.front();
  EXPECT_EQ(r.Score, play.score);
  EXPECT_EQ(r.Name, "Tester");
  EXPECT_EQ(r.GameMode, 2);
  EXPECT_EQ(r.Quit, 0);
  EXPECT_EQ(r.Level, 0);
  EXPECT_EQ(r.Badges, 0);
}

}  // namespace
