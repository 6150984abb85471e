// The game under a Wayland compositor (weston, nested in the test command's X
// server): a mode applied from the settings panel and the closing page both
// reuse the open window. Some SDL versions crash in their window-decoration
// code when a window is destroyed and another made, so a run that made a
// second window would end with SIGSEGV here.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/services/files.h"
#include "tests/support/game_runs.h"
#include "tests/support/headless.h"

namespace {

// A compositor of our own, stopped with the test.
struct Weston {
  pid_t pid = -1;
  std::string runtime, socket = "zanku-test";
  Weston() {
    runtime = MakeTempDir();
    chmod(runtime.c_str(), 0700);
    pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      if (!freopen((runtime + "/weston.log").c_str(), "w", stdout) ||
          !freopen((runtime + "/weston.log").c_str(), "a", stderr))
        _exit(126);
      const std::string socketOption = "--socket=" + socket;
      execlp("weston", "weston", "--backend=x11-backend.so", socketOption.c_str(), "--idle-time=0",
             "--width=1024", "--height=768", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  bool Ready() const {
    for (int waited = 0; pid > 0 && waited < 100; ++waited) {
      if (FileType(runtime + "/" + socket) != 0) return true;
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  ~Weston() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

TEST(Wayland, ApplyingAModeAndClosingKeepOneWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  if (std::system("command -v weston > /dev/null") != 0) GTEST_SKIP() << "needs weston";
  Weston weston;
  if (!weston.Ready()) GTEST_SKIP() << "weston does not start here; see " << weston.runtime << "/weston.log";

  // The engine test's outcome is given, so no frames are spent measuring.
  // Tab opens the panel, a click steps the resolution to the next mode, and
  // Apply sets it; Escape leaves the title for the closing page, Space ends it.
  const std::string script =
      "0 enginetest 16 8000 8000 4000 0\n0 enginetest 16 8000 8000 4000 0\n"
      "100 press Tab\n101 release Tab\n130 mouse 30 106\n131 mousedown 1\n132 mouseup 1\n"
      "140 mouse 25 285\n141 mousedown 1\n142 mouseup 1\n"
      "300 press Escape\n302 release Escape\n360 idle 5\n360 press Space\n";
  const std::string folder = FreshGameFolder();
  ASSERT_TRUE(AtomicWrite(folder + "/script.txt", script));
  setenv("XDG_RUNTIME_DIR", weston.runtime.c_str(), 1);
  setenv("WAYLAND_DISPLAY", weston.socket.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "wayland", 1);
  const int status = RunGameIn(folder, "--input script.txt --frames 2000");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  // RunGameIn's shell reports a death by signal as 128 + the signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see " << folder << "/run.log";
  std::string log;
  ReadAllBytes(folder + "/Files/Debug.txt", log);
  EXPECT_NE(log.find("Changed Graphics Mode ingame."), std::string::npos) << log;
  EXPECT_NE(log.find("Play again, soon!!"), std::string::npos) << log;
}

}  // namespace
