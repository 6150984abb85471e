// The shipped route, replayed by the game itself from the title screen, takes
// every coin of the level in one play and leaves a record of the full count.
#include <gtest/gtest.h>

#include "engine/services/files.h"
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
  ASSERT_EQ(0, RunGameIn(work, "--headless --input '" + routePath + "' --frames " +
                                   std::to_string(LastScriptFrame(script) + 300)))
      << "see " << work << "/run.log";

  std::string bytes;
  ASSERT_TRUE(ReadAllBytes(work + "/Files/241/scores.dat", bytes)) << "no score file written";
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

}  // namespace
