/*
 * Drives screen tests with input scripts whose frame numbers count from the current flip, and runs
 * them inside a scratch game folder. ScriptFromNow adds the current flip count to each script
 * line's leading frame number, hands the rewritten text to the input parser and caps the run with
 * a frame limit. ScratchGameFolder's destructor sets the limit to -1 and changes back to the saved
 * folder.
 */
#include "tests/scores/scripted.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "tests/support/headless.h"

void ScriptFromNow(const std::string& script) {
  UseHeadlessPlatform();
  // Resetting the input forgets how many flips were made; tell it again so
  // that frame 0 of the script is now.
  const long base = FlipCount();
  OnFlip(base);
  std::string text;
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(start, end - start);
    const size_t space = line.find(' ');
    // Each line is "<frame><rest>": with base 100, "3 press" becomes "103 press", with everything
    // from the first space kept as written.
    text += std::to_string(base + std::stol(line.substr(0, space))) + line.substr(space) + "\n";
    start = end + 1;
  }
  std::string why;
  EXPECT_TRUE(ParseInputScript(text, &why)) << why;
  SetFrameLimit(static_cast<int>(base + 300));
}

ScratchGameFolder::ScratchGameFolder() {
  home = CurrentDir();
  files = MakeTempDir() + "/Files";
  ::mkdir(files.c_str(), 0755);
  ::mkdir((files + "/241").c_str(), 0755);
  EXPECT_EQ(ChangeDir(files + "/241"), 1);
}

ScratchGameFolder::~ScratchGameFolder() {
  SetFrameLimit(-1);
  ChangeDir(home);
}
