// Every fuzz target replays its seed corpus and every input that ever broke it
// on each test run, so a fixed fault stays fixed without clang or libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/services/files.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/headless.h"

namespace fs = std::filesystem;

namespace {

// Each name must equal a name in FuzzTargets; the last test checks that every linked target is
// listed here.
const char* const kTargets[] = {"setup", "scores", "music", "level", "wav", "font", "script"};

// A function-local static, so RecordFailure, passed as a plain handler, can reach it; it holds the
// failures reported for the current input.
std::vector<std::string>& Failures() {
  static std::vector<std::string> failures;
  return failures;
}

void RecordFailure(const std::string& what) { Failures().push_back(what); }

// Regular files from both the corpus and crashers folders of the target, a missing folder skipped,
// sorted so the replay order is the same on every filesystem.
std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "crashers"}) {
    const fs::path folder = fs::path(SourceDir()) / "tests/fuzz" / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, EveryCorpusAndCrasherInputHoldsItsInvariants) {
  UseHeadlessPlatform();
  const std::string target = GetParam();
  // Stays null when no target has the name; the last one with a matching name wins.
  FuzzFunction run = nullptr;
  for (const FuzzTarget& t : FuzzTargets()) {
    if (t.name == target) run = t.run;
  }
  ASSERT_NE(run, nullptr) << "no fuzz target named " << target;
  const std::vector<fs::path> inputs = InputsOf(target);
  // At least five inputs are required, so a corpus folder that is absent fails instead of passing
  // with nothing replayed.
  ASSERT_GE(inputs.size(), 5u) << "the seed corpus of " << target << " is missing";
  SetFuzzFailureHandler(RecordFailure);
  for (const fs::path& input : inputs) {
    std::string bytes;
    ASSERT_TRUE(ReadAllBytes(input.string(), bytes)) << input;
    // Cleared before each input, so every reported failure names the input that caused it.
    Failures().clear();
    run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (const std::string& what : Failures()) ADD_FAILURE() << input.filename() << ": " << what;
  }
  SetFuzzFailureHandler(nullptr);
}

// Each instance is named after its target.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param); });

TEST(FuzzReplay, EveryLinkedTargetIsReplayed) {
  for (const FuzzTarget& t : FuzzTargets()) {
    EXPECT_NE(std::find(std::begin(kTargets), std::end(kTargets), t.name), std::end(kTargets))
        << t.name << " has no replay";
  }
}

}  // namespace
