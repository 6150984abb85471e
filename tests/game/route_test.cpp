// The shipped route, replayed by the game itself from the title screen, takes
// every coin of the level in one play and leaves a record of the full count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "game/field.h"
#include "game/play_state.h"
#include "scores/score_file.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/headless.h"

namespace {

TEST(RouteTest, ShippedRouteTakesEveryCoinAndRecordsTheFullCount) {
  if (!GraphicsServiceReady()) GTEST_SKIP() << "needs the graphics service";
  const std::string source = SourceDir();
  const std::string routePath = source + "/Files/241/route.txt";
  std::string script;
  ASSERT_TRUE(ReadAllBytes(routePath, script)) << routePath;

  // The level's coins, counted the way a play counts them.
  auto world = NewWorld();
  const LevelInfo level = LoadLevel(world->field, world->fx, source + "/Files/241/levels/001.png");
  ASSERT_GT(level.coinsTotal, 0);

  // The game plays in a copy of the data, so the repo's files stay as they
  // are, with the default settings the route was made for.
  const std::string work = FreshGameFolder();
  ASSERT_EQ(0, RunGameIn(work, "--headless --input '" + routePath + "' --scores " + kRunScores +
                                   " --frames " + std::to_string(LastScriptFrame(script) + 300)))
      << "see " << work << "/run.log";

  std::string bytes;
  ASSERT_TRUE(ReadAllBytes(work + "/" + kRunScores, bytes)) << "no score file written";
  const std::list<Scores> kept = ScoreData().ScoreList;  // the run's own list stays
  const Stream stream = ReadMemory(bytes);
  const int count = ReadScores(stream);
  CloseStream(stream);
  const Scores record = ScoreData().ScoreList.empty() ? Scores{} : ScoreData().ScoreList.front();
  ScoreData().ScoreList = kept;
  ASSERT_EQ(1, count);
  EXPECT_EQ(level.coinsTotal, record.Score);
  EXPECT_EQ(0, record.Quit);
  EXPECT_EQ(0, record.GameMode);  // five lives
  EXPECT_EQ("Route", record.Name);
}

// Screenshots change nothing in a replay, and in a window no more than
// headless: each is taken from the frame as it is presented.
TEST(RouteTest, WatchedInAWindowWithScreenshotsItStillTakesEveryCoin) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  UseHeadlessPlatform();  // for the PNG reader only
  const std::string source = SourceDir();
  std::string script;
  ASSERT_TRUE(ReadAllBytes(source + "/Files/241/route.txt", script));
  const long last = LastScriptFrame(script);
  // On the title, twice in quick succession in the play, and near its end.
  for (int frame : {200, 400, 430, 4000}) script += std::to_string(frame) + " press F11\n" +
                                                    std::to_string(frame + 1) + " release F11\n";
  const std::string work = FreshGameFolder();
  ASSERT_TRUE(AtomicWrite(work + "/route.txt", script));
  ASSERT_EQ(0, RunGameIn(work, "--input route.txt --scores " + kRunScores + " --frames " +
                                   std::to_string(last + 300)))
      << "see " << work << "/run.log";

  auto world = NewWorld();
  const LevelInfo level = LoadLevel(world->field, world->fx, source + "/Files/241/levels/001.png");
  const std::string record = FirstScoreRecord(work + "/" + kRunScores);
  EXPECT_EQ(std::atoi(record.c_str()), level.coinsTotal) << record;

  namespace fs = std::filesystem;
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(work + "/Files"))
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 4u);
  std::sort(shots.begin(), shots.end(),
            [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
  // The message the shot before posts is drawn after everything else, at the
  // bottom left, yellow while fresh: the third shot holds it.
  Pixmap shot = LoadPixmap(shots[2].string());
  ASSERT_EQ(PixmapHeight(shot), 600);
  int yellow = 0;
  for (int y = 588; y < 600; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = ReadPixel(shot, x, y);
      yellow += (p >> 16 & 255) > 150 && (p >> 8 & 255) > 150 && (p & 255) < 80;
    }
  }
  FreePixmap(shot);
  EXPECT_GT(yellow, 300) << shots[2] << " lacks the message drawn last";
}

}  // namespace
