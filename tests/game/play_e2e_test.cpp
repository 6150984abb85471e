// Whole plays, headless and scripted as a player would drive them. The shipped
// level: one life, run right and jump the step into the lava, then a name; the
// hand-off must leave exactly one record in "scores.dat". A small level quit
// from the pause menu: its last screens show nothing left over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
#include "tests/game/game_fixture.h"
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

namespace {

// A play quit from the pause menu right after its first coin, then a name:
// what the player sees at its end is the game's own, never a left-over.
TEST(PlayEndToEnd, QuitShowsGameOverOverThePlayAndNoPopUpReachesTheNameEntry) {
  InstallFixtureImages();
  const std::string dir = MakeTempDir();
  ASSERT_EQ(::mkdir((dir + "/levels").c_str(), 0755), 0);
  Pixmap level = LevelPixmap({
      "............",
      "..So......o.",  // the second coin keeps the play going until it is quit
      "############",
  });
  ASSERT_EQ(SavePixmapPNG(level, dir + "/levels/001.png"), 1);
  FreePixmap(level);
  const std::string home = CurrentDir();
  const SetupState setup = ::Setup();
  const FlowState flow = Flow();
  const ScoreState scores = ScoreData();
  ASSERT_TRUE(ChangeDir(dir));
  SetDefaultSettings();
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 1000;
  ScoreData().ScoreList.clear();
  Flow().gameState = 1;
  const long base = FlipCount();
  std::string script;
  for (const auto& [frame, event] : std::vector<std::pair<int, std::string>>{
           {0, "press Right"}, {20, "release Right"}, {30, "press Escape"}, {32, "release Escape"},
           {40, "press Down"}, {42, "release Down"}, {50, "press Space"}, {52, "release Space"},
           {200, "press Return"}, {202, "release Return"},  // past the results
           {300, "press Return"}, {302, "release Return"}})
    script += std::to_string(base + frame) + " " + event + "\n";
  std::string why;
  ASSERT_TRUE(ParseInputScript(script, &why)) << why;
  RecordDrawnTexts(true);

  PlayGame();

  const std::vector<DrawnText> drawn = DrawnTexts();
  RecordDrawnTexts(false);
  const PlayState play = World().play;
  ChangeDir(home);
  ::Setup() = setup;
  Flow() = flow;
  ScoreData() = scores;
  ResetInput();

  ASSERT_EQ(play.endCode, 99);
  ASSERT_EQ(play.score, 1) << "the first coin was not taken before the pause";
  auto firstFrameOf = [&drawn](const std::string& text) {
    for (const DrawnText& t : drawn)
      if (t.text == text) return t.frame;
    return -1L;
  };
  const long gameOver = firstFrameOf("Game Over"), nameEntry = firstFrameOf("Enter Your Name");
  ASSERT_GE(gameOver, 0);
  ASSERT_GT(nameEntry, gameOver);

  // The "Game Over" frame is drawn from a clear: nothing of the menu is left under it.
  bool cleared = false, overUncleared = false;
  std::vector<std::string> menuTexts;
  for (const DrawnText& t : drawn) {
    if (t.frame != gameOver) continue;
    cleared = cleared || t.cover;
    overUncleared = overUncleared || (t.text == "Game Over" && !cleared);
    if (t.text == "Paused" || t.text == "Continue" || t.text == "Quit") menuTexts.push_back(t.text);
  }
  EXPECT_FALSE(overUncleared) << "\"Game Over\" drawn over an uncleared frame";
  EXPECT_TRUE(menuTexts.empty()) << "the menu's \"" << menuTexts.front() << "\" under \"Game Over\"";
  // The coin's "+1" (shown as "1") is still young when the name entry opens.
  long popupFrame = -1;
  for (const DrawnText& t : drawn)
    if (t.frame >= nameEntry && t.text == "1" && popupFrame < 0) popupFrame = t.frame;
  EXPECT_EQ(popupFrame, -1) << "a pop-up on the name entry, frame " << popupFrame;
}

}  // namespace
