/*
 * Sets up a test process: the headless platform starts once, and each temporary folder made here
 * is recorded in a list that an atexit handler removes with rm -rf.
 */
#include "tests/support/headless.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/flow/game_wiring.h"
#include "engine/services/input.h"
#include "engine/services/platform.h"
#include "build_paths.h"

namespace {
std::vector<std::string>& TempDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
void RemoveTempDirs() {
  for (const std::string& d : TempDirs()) std::system(("rm -rf '" + d + "'").c_str());
}
}  // namespace

void UseHeadlessPlatform() {
  // Only the first call starts the platform; later calls just reset input.
  static bool up = false;
  if (!up) {
    PlatformOptions options;
    options.headless = true;
    InitPlatform(options);
    RegisterGameHooks();  // in-process tests run the game as the program wires it
    up = true;
  }
  ResetInput();
}

std::string MakeTempDir() {
  char tmpl[] = "/tmp/zanku-test-XXXXXX";
  // mkdtemp fills in the XXXXXX of tmpl in place.
  std::string path = mkdtemp(tmpl);
  // The cleanup is registered once, when the first folder is made.
  if (TempDirs().empty()) std::atexit(RemoveTempDirs);
  TempDirs().push_back(path);
  return path;
}

std::string SourceDir() {
#ifdef ZANKU_SOURCE_DIR
  return ZANKU_SOURCE_DIR;
#else
  const char* env = std::getenv("ZANKU_SOURCE_DIR");
  // Without the macro or the variable, the current directory stands in as the repository.
  return env ? env : ".";
#endif
}
