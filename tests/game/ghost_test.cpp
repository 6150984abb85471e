// A play's recording replays to the path its hero ran, and the ghost that
// shows that path beside a later play changes nothing of it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/flow/main_flow.h"
#include "engine/flow_state.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/options_file.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "engine/setup_file.h"
#include "game/camera.h"
#include "game/ghost.h"
#include "game/play.h"
#include "game/play_state.h"
#include "game/recording.h"
#include "scores/best_times.h"
#include "tests/game/game_fixture.h"
#include "tests/scores/scripted.h"
#include "tests/support/headless.h"

namespace {

// Right with jumps, F4 in the middle, and a pause (which reseeds the random
// generator from the clock) opened and left with Escape: everything a play
// reads from outside its world changes at least once.
const char* const kScript =
    "0 seed 4242\n"
    "1 press Right\n"
    "20 press Z\n26 release Z\n"
    "50 press F4\n52 release F4\n"
    "70 press Z\n80 release Z\n"
    "100 press Escape\n102 release Escape\n"
    "102 seed 31337\n"
    "110 press Escape\n112 release Escape\n"
    "130 press Z\n140 release Z\n"
    "200 press Left\n";
constexpr int kFrames = 240;

struct ScriptedRun {
  PlayRecorder recorder;
  std::vector<int> sprites;  // main sprites drawn each frame
  PlayState end;
};

// One scripted play of the busy level, with or without a ghost beside it.
ScriptedRun PlayScripted(const std::string& level, const Ghost* ghost) {
  ScriptFromNow(kScript);
  Flow().flamesOn = 1;
  Flow().slowRun = 0;
  Flow().livesOption = 0;
  Flow().gameState = 1;  // Escape opens the pause menu
  ScriptedRun run;
  int frames = 0;
  const PlayWorld& world = PlayUntil(
      [&] {
        run.sprites.push_back(Frame().drawCount[1]);
        return ++frames == kFrames;
      },
      &run.recorder, ghost, level);
  run.end = world.play;
  Flow().gameState = 0;
  ResetInput();
  return run;
}

class GhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GraphicsServiceReady());
    InstallFixtureImages();
    flow_ = Flow();
    frame_ = Frame();
    setup_ = ::Setup();
    SetDefaultSettings();  // the arrows and Z
    for (int c = 1; c <= 3; ++c) Frame().drawLimit[c] = 1000000;
    level_ = MakeTempDir() + "/busy.png";
    Pixmap pixmap = LevelPixmap(kBusyLevel);
    ASSERT_EQ(SavePixmapPNG(pixmap, level_), 1);
    FreePixmap(pixmap);
  }
  void TearDown() override {
    Flow() = flow_;
    Frame() = frame_;
    ::Setup() = setup_;
  }
  std::string level_;

 private:
  FlowState flow_;
  FrameState frame_;
  SetupState setup_;
};

TEST_F(GhostTest, ARecordingReplaysToThePathItsHeroRan) {
  const ScriptedRun live = PlayScripted(level_, nullptr);
  ASSERT_EQ(live.recorder.track.size(), size_t(kFrames));
  // The pause's reseed and F4 are in the recording, not only the keys.
  int reseeds = 0, flames = 0;
  for (const std::string& line : live.recorder.lines) {
    reseeds += line.find(" random ") != std::string::npos;
    flames += line.find(" flames ") != std::string::npos;
  }
  EXPECT_GE(reseeds, 2) << "the start's state and the pause's reseed";
  EXPECT_EQ(flames, 2);

  // Replayed with other settings in force: the recording's hold.
  Flow().flamesOn = 0;
  SeedRnd(1);
  auto world = NewWorld();
  std::vector<TrackStep> path;
  const long played = ReplayRecording(live.recorder.lines, 0, kFrames, *world, level_, [&](const PlayWorld& w) {
    const PlayState& p = w.play;
    path.push_back({int(p.drawnX), int(p.drawnY), p.drawnFrame, p.drawnFacing});
  });
  EXPECT_EQ(played, kFrames);
  EXPECT_TRUE(path == live.recorder.track);
  for (size_t i = 0; i < path.size() && i < live.recorder.track.size(); ++i)
    if (!(path[i] == live.recorder.track[i])) {
      ADD_FAILURE() << "the paths part at frame " << i;
      break;
    }
  const PlayState& p = world->play;
  EXPECT_EQ(p.px, live.end.px);
  EXPECT_EQ(p.py, live.end.py);
  EXPECT_EQ(p.score, live.end.score);
  EXPECT_EQ(p.lives, live.end.lives);
  EXPECT_GT(p.score, 0);
}

TEST_F(GhostTest, APlayIsTheSameWithTheGhostAndCostsOneSpriteMore) {
  const ScriptedRun without = PlayScripted(level_, nullptr);
  Ghost ghost;
  ghost.track = without.recorder.track;
  // Another path than the player's: shifted well away from him.
  for (TrackStep& s : ghost.track) s.x += 300;
  const ScriptedRun with = PlayScripted(level_, &ghost);

  EXPECT_EQ(with.recorder.lines, without.recorder.lines);
  EXPECT_TRUE(with.recorder.track == without.recorder.track);
  EXPECT_EQ(with.end.px, without.end.px);
  EXPECT_EQ(with.end.py, without.end.py);
  EXPECT_EQ(with.end.score, without.end.score);
  EXPECT_EQ(with.end.lives, without.end.lives);
  EXPECT_EQ(with.end.frames, without.end.frames);

  ASSERT_EQ(with.sprites.size(), without.sprites.size());
  int moreByOne = 0;
  for (size_t i = 0; i < with.sprites.size(); ++i) {
    const int more = with.sprites[i] - without.sprites[i];
    EXPECT_TRUE(more == 0 || more == 1) << "frame " << i << ": " << more << " sprites more";
    moreByOne += more == 1;
  }
  // Every frame but the one that ran the pause menu (its count is the menu's).
  EXPECT_GE(moreByOne, kFrames - 1);
}

TEST_F(GhostTest, TheGhostStopsWhereItsPlayEnded) {
  Ghost ghost;
  ghost.track = {{100, 200, 8, 1}, {110, 200, 9, -1}};
  CameraState cam;
  for (long frame : {0L, 1L, 2L, 50L}) {
    BeginFrame(0);
    DrawGhost(ghost, frame, cam);
    EXPECT_EQ(Frame().drawCount[1], frame < 2 ? 1 : 0) << "frame " << frame;
  }
}

// The title's ghost line and G, the key beside it: there is something to
// show or hide only once the chosen lives option has a best time; until then
// G leaves the player's stored choice as it is.
TEST_F(GhostTest, TheTitleOffersTheGhostOnlyOnceTheLivesOptionHasABestTime) {
  const struct {
    const char* name;
    int bestOf;          // the lives option with a best time, -1 none
    const char* stored;  // "Options.ini"'s Ghost value, empty for no line
    bool pressG;
    const char* line;  // the line the title shows at the end
    const char* storedAfter;
  } cases[] = {
      {"no best time", -1, "", false, "No ghost yet", ""},
      {"no best time, G", -1, "", true, "No ghost yet", ""},
      {"no best time, hidden before, G", -1, "Off", true, "No ghost yet", "Off"},
      {"another option's best time, G", 1, "On", true, "No ghost yet", "On"},
      {"a best time", 0, "", false, "[G] Ghost is On", ""},
      {"a best time, G", 0, "", true, "[G] Ghost is Off", "Off"},
      {"a best time, hidden before, G", 0, "Off", true, "[G] Ghost is On", "On"},
  };
  const BestTimeState times = BestTimes();
  const OptionsState options = Options();
  for (const auto& c : cases) {
    BestTimes().times.clear();
    if (c.bestOf >= 0) {
      BestTime best;
      best.livesOption = c.bestOf;
      best.frames = 4000;
      BestTimes().times.push_back(best);
    }
    ReadOptionsText(*c.stored ? std::string("Ghost = ") + c.stored + "\r\n" : "");
    Flow().ghostChoice = *c.stored ? OptionOn("Ghost") : -1;  // as start-up reads it
    Flow().livesOption = 0;
    ScriptFromNow(c.pressG ? "3 press G\n5 release G\n" : "");
    RecordDrawnTexts(true);
    TitleLoop title;
    for (int i = 0; i < 10; ++i) TitleFrame(title);
    bool shown = false;
    for (const DrawnText& t : DrawnTexts())
      shown = shown || (t.frame == FlipCount() - 1 && t.text == c.line);
    RecordDrawnTexts(false);
    EXPECT_TRUE(shown) << c.name << ": \"" << c.line << "\" is not on the title";
    EXPECT_EQ(OptionValue("Ghost"), c.storedAfter) << c.name;
    ResetInput();
  }
  BestTimes() = times;
  Options() = options;
}

}  // namespace
