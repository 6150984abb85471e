// The game ended from outside, as a logout, `kill` or Ctrl+C ends it: it saves
// what a close saves and is gone within a second, without the closing page.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "engine/services/files.h"
#include "tests/support/game_runs.h"

namespace {

std::string Text(const std::string& path) {
  std::string text;
  ReadAllBytes(path, text);
  return text;
}

bool WaitForText(const std::string& path, const std::string& text, int seconds) {
  for (int waited = 0; waited < seconds * 10; ++waited) {
    if (Text(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Sends the signal; the game must be gone within a second, with the setup
// saved and the farewell in the log.
void ExpectEndedBy(GameProcess& game, int signal, const std::string& name, const std::string& folder) {
  ASSERT_EQ(kill(game.pid, signal), 0);
  const bool well = EndedWell(game.pid, 1000, &game.running);
  EXPECT_TRUE(well) << name << (game.running ? ": still running a second later" : ": ended badly")
                    << "; see " << folder << "/run.log";
  const std::string log = Text(folder + "/Files/Debug.txt");
  EXPECT_NE(log.find("Asked to end by " + name + "\r\nClosing Up"), std::string::npos) << name;
  EXPECT_NE(log.find("Play again, soon!!"), std::string::npos) << name;
  EXPECT_EQ(FileType(folder + "/Files/Setup.ini"), 1) << name << ": the setup was not saved";
}

TEST(QuitSignal, InAWindowEachSignalSavesAndEndsTheGameAtOnce) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const struct {
    int signal;
    const char* name;
    int afterLoadingMs;  // the splash stays up to 2.5 s after loading began
  } cases[] = {{SIGTERM, "SIGTERM", 2600}, {SIGINT, "SIGINT", 0}, {SIGHUP, "SIGHUP", 2600}};
  for (const auto& c : cases) {
    const std::string folder = FreshGameFolder();
    GameProcess game{StartGameIn(folder, {})};  // the player's own game, on the real clock
    ASSERT_TRUE(WaitForText(folder + "/Files/Debug.txt", "Finished Loading", 120))
        << c.name << ": see " << folder << "/run.log";
    std::this_thread::sleep_for(std::chrono::milliseconds(c.afterLoadingMs));
    ExpectEndedBy(game, c.signal, c.name, folder);
  }
}

TEST(QuitSignal, InAPlayTheGamesPlayedBeforeAreKept) {
  // A first play quit from the pause menu and named Sig, then a second play
  // in which the hero stands still at the start, where nothing reaches him.
  std::ostringstream script;
  script << "500 press Z\n505 release Z\n600 press Escape\n602 release Escape\n"
            "620 press Down\n622 release Down\n640 press Space\n642 release Space\n"
            "650 press Return\n652 release Return\n";  // the results
  for (int f = 660; f < 692; f += 2) script << f << " press Backspace\n" << f + 1 << " release Backspace\n";
  script << "700 type Sig\n720 press Return\n722 release Return\n900 press Z\n905 release Z\n";
  const std::string folder = FreshGameFolder();
  ASSERT_TRUE(AtomicWrite(folder + "/plays.txt", script.str()));
  GameProcess game{StartGameIn(
      folder, {"--headless", "--input", "plays.txt", "--scores", kRunScores, "--record", "again.txt"})};
  ASSERT_TRUE(WaitForText(folder + "/" + kRunScores, "|Sig|", 60)) << "see " << folder << "/run.log";
  // The second play took its seed after the first was named, and goes on.
  // Waited for, not timed: a sanitized build on a busy machine takes seconds.
  auto lastSeedFrame = [](const std::string& recording) {
    const size_t lastSeed = recording.rfind(" seed ");
    if (lastSeed == std::string::npos) return -1L;
    return std::atol(recording.c_str() + recording.rfind('\n', lastSeed) + 1);
  };
  std::string recording = Text(folder + "/again.txt");
  for (int waited = 0; waited < 600 && lastSeedFrame(recording) < 900; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    recording = Text(folder + "/again.txt");
  }
  ASSERT_GE(lastSeedFrame(recording), 900) << "the second play did not start:\n" << recording;

  ExpectEndedBy(game, SIGTERM, "SIGTERM", folder);
  const std::string record = FirstScoreRecord(folder + "/" + kRunScores);
  EXPECT_NE(record.find("|Sig|"), std::string::npos) << record;
  EXPECT_EQ(FileType(folder + "/Files/241/scores.dat"), 0) << "the replay added to the player's board";
}

}  // namespace
