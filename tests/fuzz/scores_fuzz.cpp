// The score file reader on any bytes. Whatever it accepts, saved and loaded
// again, must give the same records: only 32-bit negatives may come back
// positive, and slot 0 of Best is never stored.
#include <cstdlib>

#include "scores/score_file.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// Reading as start-up does: the list, and the player's name from the first record.
std::list<Scores> Load(const std::string& bytes) { return ParseScores(bytes, &ScoreData().PlayerName); }

bool SameMagnitude(int32_t a, int32_t b) { return std::llabs(int64_t(a)) == std::llabs(int64_t(b)); }

}  // namespace

int FuzzScores(const uint8_t* data, size_t size) {
  ScoreData().PlayerName = "Player";
  const std::list<Scores> first = Load(std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = ScoresText(first);
  const std::list<Scores> second = Load(saved);
  FUZZ_CHECK(first.size() == second.size(), "record count changed by saving");
  auto a = first.begin();
  for (auto b = second.begin(); a != first.end() && b != second.end(); ++a, ++b) {
    FUZZ_CHECK(a->Score == b->Score && a->Timestamp == b->Timestamp, "64-bit fields changed");
    FUZZ_CHECK(a->Name == b->Name, "name changed: '" + a->Name + "' -> '" + b->Name + "'");
    FUZZ_CHECK(SameMagnitude(a->Badges, b->Badges) && SameMagnitude(a->Level, b->Level) &&
                   SameMagnitude(a->GameMode, b->GameMode) &&
                   SameMagnitude(a->GameFlags, b->GameFlags) && SameMagnitude(a->Quit, b->Quit),
               "32-bit fields changed");
    for (int n = 1; n <= 30; ++n) FUZZ_CHECK(SameMagnitude(a->Best[n], b->Best[n]), "Best changed");
  }
  FUZZ_CHECK(!second.empty() || ScoreData().PlayerName == "Player" || !first.empty(),
             "an empty file changed the player's name");
  FUZZ_CHECK(ScoresText(second) == saved, "saving is not stable");
  return 0;
}

ZANKU_FUZZ_TARGET("scores", FuzzScores)
