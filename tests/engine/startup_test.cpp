// Start-up through the real executable, headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/services/files.h"
#include "tests/support/headless.h"
#include "build_paths.h"

namespace {

// Runs the built game in dir through the shell, killed by timeout after 120 seconds, with all
// output in run.out. Returns the exit code, or -1 when the process did not exit normally, as when
// a signal ended it.
int RunGame(const std::string& dir, const std::string& args) {
  std::string cmd = "cd '" + dir + "' && timeout 120 '" ZANKU_BINARY_DIR "/zanku' " + args +
                    " > run.out 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StartUp, HeadlessRunWritesTheBannerAndEndsCleanly) {
  std::string dir = MakeTempDir();
  // With Files/241 present the log lands in Files/Debug.txt. The test below has no Files folder
  // and finds the log in the run folder itself.
  std::system(("mkdir -p '" + dir + "/Files/241'").c_str());
  ASSERT_EQ(RunGame(dir, "--headless --frames 300"), 0);
  std::string log;
  ASSERT_TRUE(ReadAllBytes(dir + "/Files/Debug.txt", log));
  const std::string banner =
      "Tarnwick's Quarnik Engine\r\n"
      "----------------------------\r\n"
      "Week #241\r\n"
      "----------------------------\r\n"
      "#241 : Space Zanku in a Velmo Vorerod\r\n"
      "----------------------------\r\n"
      "\r\n"
      "Loading\r\n";
  // The banner's lines end in CRLF. Only the log's start is compared, since what follows "Loading"
  // can vary.
  EXPECT_EQ(log.substr(0, banner.size()), banner);
}

TEST(StartUp, MissingDataNeverStopsTheGame) {
  std::string dir = MakeTempDir();  // no Files/ at all: the title runs on the built-in font
  EXPECT_EQ(RunGame(dir, "--headless --frames 600"), 0);
  std::string log;
  ASSERT_TRUE(ReadAllBytes(dir + "/Debug.txt", log));
  EXPECT_NE(log.find("Finished Loading"), std::string::npos);
}
