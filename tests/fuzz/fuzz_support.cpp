// What every fuzz target shares: the registry, invariant failures, the platform.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/services/platform.h"
#include "tests/fuzz/fuzz_target.h"

// A function-local static is built on first use, so ZANKU_FUZZ_TARGET registrations made during
// other files' static initialisation find it ready whatever the link order.
std::vector<FuzzTarget>& FuzzTargets() {
  static std::vector<FuzzTarget> targets;
  return targets;
}

// Returns true only so that the call can initialise a static bool at namespace scope.
bool RegisterFuzzTarget(const char* name, FuzzFunction run) {
  FuzzTargets().push_back({name, run});
  return true;
}

namespace {
FuzzFailureHandler& Handler() {
  static FuzzFailureHandler handler = nullptr;
  return handler;
}
}  // namespace

void SetFuzzFailureHandler(FuzzFailureHandler handler) { Handler() = handler; }

// With a handler installed, FuzzFail returns to the caller instead of aborting, so the code after
// a failed FUZZ_CHECK still runs.
void FuzzFail(const std::string& what) {
  if (Handler()) {
    Handler()(what);
    return;
  }
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::abort();
}

void EnsureFuzzPlatform() {
  if (IsHeadless()) return;
  PlatformOptions options;
  options.headless = true;
  InitPlatform(options);
}

const std::string& FuzzScratchDir() {
  // The lambda runs once per process. The name is kept in a static so the capture-free atexit
  // callback can remove the folder.
  static const std::string dir = [] {
    char pattern[] = "/tmp/zanku-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string made = pattern;
    std::atexit([] { std::system(("rm -rf '" + made + "'").c_str()); });
    return made;
  }();
  return dir;
}

bool WriteScratchFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is checked as well, because buffered bytes can still fail to reach the file at close.
  return std::fclose(f) == 0 && ok;
}
