// A recording holds everything its play depends on beside the input (the
// settings that change play, the engine test's outcome, the keys held from
// the start), so a replay gives the same score record however it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/services/files.h"
#include "game/field.h"
#include "tests/game/game_fixture.h"
#include "tests/support/fake_keyboard.h"
#include "tests/support/game_runs.h"
#include "tests/support/headless.h"
#include "build_paths.h"

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Text(const std::string& path) {
  std::string text;
  ReadAllBytes(path, text);
  return text;
}

// Replays the script headless in the folder, recording the replay when asked.
void Replay(const std::string& script, const std::string& folder, const std::string& record = "") {
  std::string arguments = "--headless --input '" + script + "' --frames " +
                          std::to_string(LastScriptFrame(Text(script)) + 300);
  if (!record.empty()) arguments += " --record '" + record + "'";
  EXPECT_EQ(0, RunGameIn(folder, arguments)) << "see " << folder << "/run.log";
}

std::string ShippedRoute() { return SourceDir() + "/Files/241/route.txt"; }

int CoinsOfTheLevel() {
  auto world = NewWorld();
  return LoadLevel(world->field, world->fx, SourceDir() + "/Files/241/levels/001.png").coinsTotal;
}

// Starts the game in a window with the real clock, recording to play.txt.
pid_t StartRecordingInAWindow(const std::string& folder) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (!freopen("run.log", "w", stdout) || !freopen("run.log", "a", stderr)) _exit(126);
    execl(ZANKU_BINARY_DIR "/zanku", "zanku", "--record", "play.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Whether the process ended well within the time given; it may still run when not.
bool EndedWell(pid_t pid, int ms, bool* running) {
  for (int waited = 0; waited <= ms; waited += 100) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      *running = false;
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    Sleep(100);
  }
  *running = true;
  return false;
}

// The game under test; stopped if a failed check leaves it running.
struct GameProcess {
  pid_t pid = -1;
  bool running = true;
  ~GameProcess() {
    if (pid <= 0 || !running) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

TEST(Recording, APlayRecordedInAWindowReplaysHeadlessToTheSameRecord) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  FakeKeyboard keys;
  if (!keys.ok()) GTEST_SKIP() << "needs the X server's XTEST extension";
  const std::string folder = FreshGameFolder();
  GameProcess game{StartRecordingInAWindow(folder)};
  ASSERT_GT(game.pid, 0);
  // The title screen follows the splash, 2.5 s after loading began.
  for (int waited = 0; waited < 1200; ++waited) {
    if (Text(folder + "/Files/Debug.txt").find("Finished Loading") != std::string::npos) break;
    Sleep(100);
  }
  Sleep(3000);
  ASSERT_TRUE(keys.FocusWindowOf(game.pid))
      << "the game's window did not appear; see " << folder << "/run.log";

  // Each screen that ends takes a seed from the clock, and the recording
  // notes every line at once: the player holds each key until the game has
  // taken it, and waits for each screen to end, however slow the frames.
  const std::string recording = folder + "/play.txt";
  auto count = [&](const std::string& what) {
    const std::string text = Text(recording);
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  auto waitFor = [&](const std::string& what, size_t n) {
    for (int waited = 0; count(what) < n && waited < 150; ++waited) Sleep(100);
    return count(what) >= n;
  };
  // Another program's window may take the focus at any moment: a press the
  // game did not see is let go and pressed again on the game's window.
  auto press = [&](const char* keysym, const std::string& name) {
    const std::string line = " press " + name + "\n";
    const size_t before = count(line);
    for (int tries = 0; tries < 5; ++tries) {
      keys.FocusWindowOf(game.pid);
      keys.Press(keysym);
      for (int waited = 0; count(line) <= before && waited < 30; ++waited) Sleep(100);
      if (count(line) > before) return;
      keys.Release(keysym);
    }
  };
  auto tap = [&](const char* keysym, const std::string& name) {
    press(keysym, name);
    keys.Release(keysym);
  };
  auto until = [&](size_t seeds, const char* keysym, const std::string& name) {
    for (int tries = 0; tries < 3 && !waitFor(" seed ", seeds); ++tries) tap(keysym, name);
    return count(" seed ") >= seeds;
  };
  tap("z", "Z");  // start
  ASSERT_TRUE(until(1, "z", "Z")) << "the play did not start";
  press("Right", "Right");
  Sleep(700);
  tap("Up", "Up");
  Sleep(600);
  tap("Up", "Up");
  Sleep(500);
  keys.Release("Right");
  tap("Escape", "Escape");  // the pause menu: down to Quit, and fire
  Sleep(500);
  tap("Down", "Down");
  Sleep(300);
  tap("z", "Z");
  ASSERT_TRUE(until(2, "z", "Z")) << "the pause menu did not close";
  Sleep(2500);  // "Game Over", then the name prompt
  tap("k", "K");
  tap("t", "T");
  tap("Return", "Return");
  ASSERT_TRUE(until(3, "Return", "Return")) << "the name was not taken";
  Sleep(1000);
  keys.Tap("Escape");
  // The closing page opens a window of its own and waits for any key.
  bool endedWell = false;
  for (int tries = 0; tries < 60 && game.running; ++tries) {
    keys.FocusWindowOf(game.pid);
    keys.Tap("space");
    endedWell = EndedWell(game.pid, 1000, &game.running);
  }
  ASSERT_TRUE(endedWell) << "see " << folder << "/run.log";

  const std::string record = FirstScoreRecord(folder);
  ASSERT_FALSE(record.empty()) << "the windowed play left no record";
  const std::string replay = FreshGameFolder();
  Replay(folder + "/play.txt", replay);
  EXPECT_EQ(record, FirstScoreRecord(replay));
}

TEST(Recording, ReRecordingTheShippedRouteReplaysToTheSameRecord) {
  if (!GraphicsServiceReady()) GTEST_SKIP() << "needs the graphics service";
  const std::string first = FreshGameFolder();
  Replay(ShippedRoute(), first, first + "/again.txt");
  const std::string record = FirstScoreRecord(first);
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(CoinsOfTheLevel(), std::atoi(record.c_str()));

  const std::string second = FreshGameFolder();
  Replay(first + "/again.txt", second);
  EXPECT_EQ(record, FirstScoreRecord(second));
}

TEST(Recording, AReplayPlaysWithTheRecordedSettingsAndLeavesThePlayersAlone) {
  const std::string first = FreshGameFolder();
  Replay(ShippedRoute(), first, first + "/again.txt");
  const std::string record = FirstScoreRecord(first);
  ASSERT_FALSE(record.empty());

  // Another player: a wide screen, slow-system mode, and jump moved to A.
  const std::string theirs = FreshGameFolder();
  const std::string setup =
      "[Graphics]\r\nWidth=1280\r\nHeight=720\r\nESS=1\r\n\r\n[Controls]\r\nKey=0,65\r\nKey=10,90\r\n";
  std::ofstream(theirs + "/Files/Setup.ini", std::ios::binary) << setup;
  Replay(first + "/again.txt", theirs);
  EXPECT_EQ(record, FirstScoreRecord(theirs));
  EXPECT_EQ(setup, Text(theirs + "/Files/Setup.ini")) << "the replay changed the player's settings";
}

}  // namespace
