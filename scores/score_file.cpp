// Score records and their text file: two lines per record, "|" between fields,
// CR LF line ends, one byte per character.
#include "scores/score_file.h"

#include <cstdlib>

#include "engine/log.h"
#include "engine/services/text.h"
#include "scores/split_field.h"
#include "scores/timestamp.h"

ScoreState& ScoreData() {
  static ScoreState state;
  return state;
}

int32_t Scores::Compare(const Scores* other) const {
  if (other == nullptr) return 1;
  // Unsigned so that wild timestamps from a damaged file cannot overflow.
  uint64_t diff = static_cast<uint64_t>(other->Timestamp) - static_cast<uint64_t>(Timestamp);
  return static_cast<int32_t>(static_cast<uint32_t>(diff));
}

void SortScores(std::list<Scores>& list) {
  // Compare keeps only 32 bits, which is no ordering at all for the wild
  // timestamps of a damaged file; the full values order real games the same way.
  list.sort([](const Scores& a, const Scores& b) { return a.Timestamp > b.Timestamp; });
}

namespace {

// 32-bit fields come back without their sign (wrapping like the engine's integers).
int32_t Unsigned32(const std::string& field) {
  return static_cast<int32_t>(std::llabs(static_cast<int64_t>(ToInt(field))));
}

// The format has no way to hold "|" or line breaks inside a name.
std::string StorableName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == '|' || c == '\r' || c == '\n' || c == '\0') c = '_';
  }
  return out;
}

}  // namespace

int ReadScores(Stream stream) {
  ScoreState& s = ScoreData();
  s.ScoreList.clear();
  int count = 0;
  do {
    const std::string line = ReadLine(stream);
    if (line.find('|') == std::string::npos) continue;
    Scores r;
    r.Score = ToLong(SplitField(line, "|", 1, 0));
    r.Name = Trim(SplitField(line, "|", 2, 0));
    r.Badges = Unsigned32(SplitField(line, "|", 3, 0));
    r.Timestamp = ToLong(SplitField(line, "|", 4, 0));
    r.Level = Unsigned32(SplitField(line, "|", 5, 0));
    r.GameMode = Unsigned32(SplitField(line, "|", 6, 0));
    r.GameFlags = Unsigned32(SplitField(line, "|", 7, 0));
    r.Quit = Unsigned32(SplitField(line, "|", 8, 0));
    if (count == 0) s.PlayerName = r.Name;
    ++count;
    const std::string slots = ReadLine(stream);
    for (int n = 1; n <= 30; ++n) r.Best[n] = Unsigned32(SplitField(slots, "|", n, 0));
    s.ScoreList.push_back(std::move(r));
  } while (!Eof(stream));
  SortScores(s.ScoreList);
  return count;
}

void LoadScores() {
  if (FileType(kScoreFile) == 0) return;
  Stream stream = ReadFile(kScoreFile);
  if (stream == 0) {
    WriteLog("\tCould not read " + kScoreFile);
    return;
  }
  ReadScores(stream);
  CloseStream(stream);
}

std::string ScoresText(const std::list<Scores>& list) {
  std::string out;
  for (const Scores& r : list) {
    out += std::to_string(r.Score) + "|" + StorableName(r.Name) + "|" + std::to_string(r.Badges) +
           "|" + std::to_string(r.Timestamp) + "|" + std::to_string(r.Level) + "|" +
           std::to_string(r.GameMode) + "|" + std::to_string(r.GameFlags) + "|" +
           std::to_string(r.Quit) + "\r\n";
    for (int n = 1; n <= 30; ++n) {
      out += std::to_string(r.Best[n]);
      out += n < 30 ? "|" : "\r\n";
    }
  }
  return out;
}

bool SaveScores() {
  ScoreState& s = ScoreData();
  SortScores(s.ScoreList);
  std::string why;
  if (!AtomicWrite(kScoreFile, ScoresText(s.ScoreList), &why, kScoreBackup)) {
    WriteLog("\tCould not save " + kScoreFile + " : " + why);
    return false;
  }
  return true;
}

Scores NewScoreRecord(int64_t score, int32_t gameMode, int32_t quit) {
  Scores r;
  r.Score = score;
  r.Timestamp = MakeTimestamp("");
  r.Name = ScoreData().PlayerName;
  r.GameMode = gameMode;
  r.Quit = quit;
  return r;
}

void AddScoreRecord(const Scores& record) {
  ScoreData().ScoreList.push_back(record);
  SortScores(ScoreData().ScoreList);
  SaveScores();
}
