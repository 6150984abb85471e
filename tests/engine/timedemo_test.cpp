// The timedemo's figures, and a short timedemo of the real game that prints
// its line and leaves the player's files as they were.
#include "engine/timedemo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/services/files.h"
#include "tests/support/game_runs.h"

namespace {

TEST(Timedemo, SumsUpFramePeriods) {
  // Four frames: three on the beat and one that took 36.67 ms.
  const FrameFigures f = SumUpFrames({1000, 1016.67, 1033.33, 1070, 1086.67}, 12);
  EXPECT_EQ(f.frames, 4);
  EXPECT_NEAR(f.fps, 4000 / 86.67, 0.01);
  EXPECT_NEAR(f.p50Ms, 16.67, 0.01);
  EXPECT_NEAR(f.p95Ms, 36.67, 0.01);
  EXPECT_NEAR(f.p99Ms, 36.67, 0.01);
  EXPECT_DOUBLE_EQ(f.over17_5, 25);
  EXPECT_DOUBLE_EQ(f.over33, 25);
  EXPECT_DOUBLE_EQ(f.cpuMs, 3);
  EXPECT_EQ(SumUpFrames({5}, 1).frames, 0);  // one present measures no frame

  FrameFigures floor;
  floor.p95Ms = 17.25;
  floor.cpuMs = 0.5;
  EXPECT_EQ(TimedemoLine(f, floor),
            "timedemo: frames=4 fps=46.15 p50_ms=16.67 p95_ms=36.67 p99_ms=36.67 over17_5=25.00 "
            "over33=25.00 cpu_ms=3.00 floor_p95_ms=17.25 floor_cpu_ms=0.50");
  EXPECT_EQ(TimedemoFloorLine(f),
            "timedemo floor: frames=4 fps=46.15 p50_ms=16.67 p95_ms=36.67 p99_ms=36.67 "
            "over17_5=25.00 over33=25.00 cpu_ms=3.00");
}

TEST(Timedemo, PrintsItsLineAndLeavesThePlayersFilesAlone) {
  const std::string folder = FreshGameFolder();
  const std::string setup = "[Graphics]\nWidth=1024\nHeight=768\n";
  ASSERT_TRUE(AtomicWrite(folder + "/Files/Setup.ini", setup));
  ASSERT_EQ(0, RunGameIn(folder, "--headless --timedemo --frames 40")) << "see " << folder << "/run.log";

  std::string out, line;
  ASSERT_TRUE(ReadAllBytes(folder + "/run.log", out));
  line = out.substr(out.rfind("timedemo:"));
  const std::regex form(
      "timedemo: frames=40 fps=[0-9.]+ p50_ms=[0-9.]+ p95_ms=[0-9.]+ p99_ms=[0-9.]+ "
      "over17_5=[0-9.]+ over33=[0-9.]+ cpu_ms=[0-9.]+ floor_p95_ms=[0-9.]+ floor_cpu_ms=[0-9.]+\n");
  EXPECT_TRUE(std::regex_match(line, form)) << line;
  EXPECT_NE(out.find("timedemo floor: frames=40 fps="), std::string::npos) << "the floor's line is printed";
  // Headless, the clock is the game's own: the play keeps the beat (to the
  // millisecond the clock counts in).
  EXPECT_NEAR(std::stod(line.substr(line.find(" fps=") + 5)), 60, 0.1) << line;

  std::string after;
  ASSERT_TRUE(ReadAllBytes(folder + "/Files/Setup.ini", after));
  EXPECT_EQ(after, setup);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Files/241/scores.dat"));
  std::string log;
  ASSERT_TRUE(ReadAllBytes(folder + "/Files/Debug.txt", log));
  EXPECT_NE(log.find(line.substr(0, line.size() - 1)), std::string::npos) << "the line is logged";
  std::filesystem::remove_all(folder);
}

}  // namespace
