// The results screen after a scripted play: its time is the play's frames.
#include <gtest/gtest.h>

#include "engine/flow_state.h"
#include "engine/frame.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "game/play.h"
#include "game/play_state.h"
#include "scores/best_times.h"
#include "scores/score_file.h"
#include "tests/game/game_fixture.h"
#include "tests/scores/scripted.h"
#include "tests/support/headless.h"

namespace {

// The flow, setup, score and best-time states are copied first and put back after the play, so the
// script's changes do not reach later tests.
TEST(ResultsTest, AQuitAfterTwoSecondsOfPlayShowsItsTime) {
  ASSERT_TRUE(GraphicsServiceReady());
  InstallFixtureImages();
  const FlowState flow = Flow();
  const SetupState setup = ::Setup();
  const ScoreState scores = ScoreData();
  const BestTimeState times = BestTimes();
  ScratchGameFolder folder;
  UseScoreFile(kScoreFile, true);
  LoadBestTimes();
  SetDefaultSettings();
  Pixmap pixmap = LevelPixmap({"..o.o.", "S.....", "######"});
  ASSERT_EQ(SavePixmapPNG(pixmap, "level.png"), 1);
  FreePixmap(pixmap);

  // Escape pauses on the 120th frame of play, which is its last: Quit. Return
  // leaves the results, and again the name entry.
  const long base = FlipCount();
  // Script frames count from now, as base does, so the same numbers serve for picking out drawn
  // texts below.
  ScriptFromNow(
      "119 press Escape\n121 release Escape\n130 press Down\n132 release Down\n"
      "140 press Space\n142 release Space\n160 press Return\n162 release Return\n"
      "180 press Return\n182 release Return");
  Flow().gameState = 1;
  Flow().livesOption = 1;
  RecordDrawnTexts(true);
  PlayGame("level.png");
  // Only texts drawn after frame base+150 and up to base+160 are kept: after Space at 140 confirms
  // Quit and up to the Return at 160 that leaves the results, so they belong to the results
  // screen.
  std::vector<std::string> results;
  for (const DrawnText& t : DrawnTexts())
    if (t.frame > base + 150 && t.frame <= base + 160) results.push_back(t.text);
  RecordDrawnTexts(false);
  // The play's frame count and end code are read before the global states are restored.
  const long frames = World().play.frames;
  const int endCode = World().play.endCode;
  ResetInput();
  Flow() = flow;
  ::Setup() = setup;
  ScoreData() = scores;
  BestTimes() = times;

  EXPECT_EQ(endCode, 99);
  EXPECT_EQ(frames, 120);
  auto shows = [&](const std::string& text) {
    return std::find(results.begin(), results.end(), text) != results.end();
  };
  // A count of 120 frames is expected to read 0:02.00, two seconds at 60 frames a second.
  EXPECT_TRUE(shows("Time") && shows("0:02.00")) << "the results frames hold no time of 0:02.00";
  EXPECT_TRUE(shows("0 of 2"));
  EXPECT_TRUE(shows("Best time, 3 Lives") && shows("none yet"));
  EXPECT_FALSE(shows("New best time!")) << "a play that quit sets no time";
}

}  // namespace
