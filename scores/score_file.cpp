// Score records and their text file: two lines per record, "|" between fields,
// CR LF line ends, one byte per character.
#include "scores/score_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "engine/frame.h"
#include "engine/services/log.h"
#include "engine/services/text.h"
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
int32_t Magnitude32(int32_t value) { return static_cast<int32_t>(std::llabs(static_cast<int64_t>(value))); }
int32_t Unsigned32(std::string_view field) { return Magnitude32(ToInt(field)); }

// The format has no way to hold "|" or line breaks inside a name.
std::string StorableName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == '|' || c == '\r' || c == '\n' || c == '\0') c = '_';
  }
  return out;
}

// The fields of a line split at "|" after trimming, in one pass and without
// copies (the line must outlive them). Field n answers as
// SplitField(line, "|", n, 0) would, a missing one as empty text (both read
// as 0). Only the first 30 are kept: no line needs more.
class Fields {
 public:
  explicit Fields(std::string_view line) {
    size_t a = 0, b = line.size();
    while (a < b && static_cast<unsigned char>(line[a]) < 33) ++a;
    while (b > a && static_cast<unsigned char>(line[b - 1]) < 33) --b;
    const char* at = line.data() + a;
    const char* const end = line.data() + b;
    for (;;) {
      // memchr may not be given the null pointer of an empty view.
      const char* bar =
          at == end ? nullptr : static_cast<const char*>(std::memchr(at, '|', size_t(end - at)));
      const char* stop = bar ? bar : end;
      if (count_ < kKept) parts_[count_] = std::string_view(at, size_t(stop - at));
      ++count_;
      if (!bar) break;
      at = bar + 1;
    }
  }
  int Count() const { return count_; }
  std::string_view operator[](int n) const {
    if (n <= count_) return parts_[n - 1];
    // A text with nothing to split answers field 2 with itself.
    return n == 2 && count_ == 1 ? parts_[0] : std::string_view();
  }

 private:
  static constexpr int kKept = 30;
  std::array<std::string_view, kKept> parts_;
  int count_ = 0;
};

// The shapes of the lines the game writes: eight fields, then thirty.
constexpr int kRecordFields = 8, kSlotFields = 30;

// A line without a bar is no line of ours at all: no fields. Trimming never
// takes a bar away, so the fields are the bars and one more.
int FieldCount(std::string_view line) {
  int bars = 0;
  const char* at = line.data();
  const char* const end = at + line.size();
  while (at != end && (at = static_cast<const char*>(std::memchr(at, '|', size_t(end - at))))) {
    ++bars;
    ++at;
  }
  return bars == 0 ? 0 : bars + 1;
}

Scores RecordFrom(const Fields& f) {
  Scores r;
  r.Score = ToLong(f[1]);
  r.Name = Trim(std::string(f[2]));
  r.Badges = Unsigned32(f[3]);
  r.Timestamp = ToLong(f[4]);
  r.Level = Unsigned32(f[5]);
  r.GameMode = Unsigned32(f[6]);
  r.GameFlags = Unsigned32(f[7]);
  r.Quit = Unsigned32(f[8]);
  return r;
}

// Records in file order. A record line is followed by its slot line, and the
// shapes keep the two in step: a stray line (blank, a comment) before a slot
// line is passed over, a record line straight after a record line starts the
// next record (the first keeps empty slots), and a slot line whose record
// line is gone is dropped. So a damaged line costs at most its own record.
std::list<Scores> ParseLines(const std::vector<std::string_view>& lines, std::string* firstName) {
  std::list<Scores> out;
  const size_t end = lines.size();
  for (size_t i = 0; i < end;) {
    const std::string_view line = lines[i++];
    if (line.find('|') == std::string::npos) continue;
    const Fields record(line);
    if (record.Count() == kSlotFields) continue;
    Scores r = RecordFrom(record);
    if (firstName && out.empty()) *firstName = r.Name;
    std::string_view slots;  // a missing slot line reads as an empty one
    if (i < end) {
      const int nextFields = FieldCount(lines[i]);
      if (nextFields == kSlotFields) {
        slots = lines[i++];
      } else if (nextFields != kRecordFields) {
        if (i + 1 < end && FieldCount(lines[i + 1]) == kSlotFields) ++i;  // a stray line
        slots = lines[i++];
      }
    }
    const Fields best(slots);
    for (int n = 1; n <= 30; ++n) r.Best[n] = Unsigned32(best[n]);
    out.push_back(std::move(r));
  }
  return out;
}

// The lines of a score file as views, and the text they look into.
struct ScoreLines {
  std::vector<std::string_view> lines;
  std::deque<std::string> kept;  // the lines read from the stream
};

ScoreLines Lines(Stream stream) {
  ScoreLines out;
  do {
    out.lines.push_back(out.kept.emplace_back(ReadLine(stream)));
  } while (!Eof(stream));
  return out;
}

// A record as it reads back from the file: this is what "the same record" means.
Scores Stored(const Scores& r) {
  Scores s = r;
  s.Name = Trim(StorableName(r.Name));
  s.Best[0] = 0;
  for (int32_t* v : {&s.Badges, &s.Level, &s.GameMode, &s.GameFlags, &s.Quit}) *v = Magnitude32(*v);
  for (int n = 1; n <= 30; ++n) s.Best[n] = Magnitude32(s.Best[n]);
  return s;
}

// Two records are the same record when their lines in the file are equal.
std::string Key(const Scores& r) { return ScoresText({Stored(r)}); }

bool SameRecord(const Scores& a, const Scores& b) { return Key(a) == Key(b); }

// This run's changes since its last save, record by record: how many of each
// it gained (> 0) or lost (< 0). A game added, a rename (one lost, one
// gained) and the board's pruning all show here; nothing else does.
std::map<std::string, int> Changes(const std::list<Scores>& before, const std::list<Scores>& now) {
  std::map<std::string, int> change;
  for (const Scores& r : before) --change[Key(r)];
  for (const Scores& r : now) ++change[Key(r)];
  std::erase_if(change, [](const auto& c) { return c.second == 0; });
  return change;
}

// The file as it is now with the changes applied one by one: each record lost
// removes one equal record, each gained adds one, whatever the file holds
// already. Two copies that finish the same game in the same second both keep it.
std::list<Scores> Merge(const std::list<Scores>& file, std::map<std::string, int> change,
                        const std::list<Scores>& now) {
  std::list<Scores> out;
  for (const Scores& r : file) {
    auto it = change.find(Key(r));
    if (it != change.end() && it->second < 0) {
      ++it->second;
      continue;
    }
    out.push_back(r);
  }
  for (const Scores& r : now) {
    auto it = change.find(Key(r));
    if (it == change.end() || it->second <= 0) continue;
    --it->second;
    out.push_back(r);
  }
  return out;
}

// The part of a failure worth showing the player: the system's reason.
std::string Reason(const std::string& why) {
  const size_t colon = why.rfind(": ");
  return colon == std::string::npos ? why : why.substr(colon + 2);
}

// Under the lock: the file read again, merged, written. False with why.
bool MergeAndWrite(ScoreState& s, const std::map<std::string, int>& change, std::string& why) {
  std::string bytes;
  if (!ReadScoreFile(s.path, bytes, why)) {
    why = "cannot read " + s.path + ": " + why;
    return false;
  }
  std::list<Scores> merged = Merge(ParseScores(bytes), change, s.ScoreList);
  SortScores(merged);
  const std::string text = ScoresText(merged);
  if (s.found && !s.backedUp) {
    // Once, before the first save of the run: a bad run can be undone by hand.
    // No backup (a shared folder takes no new file) costs no record.
    std::string backupWhy;
    const std::string backup = s.path + ".bak";
    s.backedUp = AtomicWrite(backup, s.foundBytes, &backupWhy, "", s.path);
    if (!s.backedUp) WriteLog("\tCould not keep " + backup + " : " + backupWhy);
  }
  if (!AtomicWrite(s.path, text, &why)) return false;
  s.ScoreList = ParseScores(text);
  s.onDisk = s.ScoreList;
  s.shownFailure.clear();
  return true;
}

}  // namespace

bool ReadScoreFile(const std::string& path, std::string& bytes, std::string& why) {
  bytes.clear();
  if (PathIsMissing(path)) return true;
  if (!ReadAllBytes(path, bytes, &why)) return false;
  why = NotPlainText(bytes);
  return why.empty();
}

std::list<Scores> ParseScores(const std::string& bytes, std::string* firstName) {
  std::list<Scores> list = ParseLines(TextLines(bytes), firstName);
  SortScores(list);
  return list;
}

int ReadScores(Stream stream) {
  ScoreState& s = ScoreData();
  s.ScoreList = ParseLines(Lines(stream).lines, &s.PlayerName);
  SortScores(s.ScoreList);
  return int(s.ScoreList.size());
}

void UseScoreFile(const std::string& path, bool keep) {
  ScoreData().path = path;
  ScoreData().keep = keep;
}

void LoadScores() {
  ScoreState& s = ScoreData();
  s.ScoreList.clear();
  s.onDisk.clear();
  s.unreadable.clear();
  s.found = false;
  s.foundBytes.clear();
  if (PathIsMissing(s.path)) return;
  std::string why;
  if (!ReadScoreFile(s.path, s.foundBytes, why)) {
    // Only a missing file counts as empty: this one may hold every game the
    // player has played (or be no file of ours at all), so it is left alone
    // for the whole run.
    s.unreadable = why;
    s.foundBytes.clear();
    WriteLog("\tCould not read " + s.path + " : " + why);
    return;
  }
  s.found = true;
  s.ScoreList = ParseScores(s.foundBytes, &s.PlayerName);
  s.onDisk = s.ScoreList;
}

namespace {
// Writes value and the character after it at p; returns the end.
char* PutNumber(char* p, int64_t value, char after) {
  p = std::to_chars(p, p + 20, value).ptr;
  *p++ = after;
  return p;
}
}  // namespace

std::string ScoresText(const std::list<Scores>& list) {
  // Each line's numbers are written into a buffer and appended at once: a
  // file of many records costs no temporary string per field.
  std::string out;
  out.reserve(list.size() * 128);
  char line[30 * 21 + 2];  // thirty numbers of up to 20 characters, each with its bar
  for (const Scores& r : list) {
    out.append(line, PutNumber(line, r.Score, '|'));
    out += StorableName(r.Name);
    char* p = line;
    *p++ = '|';
    p = PutNumber(p, r.Badges, '|');
    p = PutNumber(p, r.Timestamp, '|');
    p = PutNumber(p, r.Level, '|');
    p = PutNumber(p, r.GameMode, '|');
    p = PutNumber(p, r.GameFlags, '|');
    p = PutNumber(p, r.Quit, '\r');
    *p++ = '\n';
    out.append(line, p);
    p = line;
    for (int n = 1; n <= 30; ++n) p = PutNumber(p, r.Best[n], n < 30 ? '|' : '\r');
    *p++ = '\n';
    out.append(line, p);
  }
  return out;
}

bool LockForSave(const std::string& path, FileLock& lock, int waitMs, std::string& why, std::string& lockNote) {
  const bool locked = LockFile(path, lock, &why, waitMs);
  if (!lock.fallback.empty() && lockNote != lock.fallback) {
    WriteLog("\tCannot use " + lock.fallback + "; locking the folder of " + path + " instead");
    lockNote = lock.fallback;
  }
  if (!locked && lock.busy) why += " (another copy is saving; tried again later)";
  return locked;
}

bool FailedSave(const std::string& path, const std::string& what, const std::string& why,
                std::string& shownFailure) {
  WriteLog("\tCould not save " + path + " : " + why);
  if (shownFailure != why) AddMessage("Could not save " + what + ": " + Reason(why), 1);
  shownFailure = why;
  return false;
}

bool SaveScores(int lockWaitMs) {
  ScoreState& s = ScoreData();
  SortScores(s.ScoreList);
  if (!s.keep || !s.unreadable.empty()) return false;
  const std::map<std::string, int> change = Changes(s.onDisk, s.ScoreList);
  if (change.empty()) return true;  // nothing of this run's to add: the file stays as it is
  std::string why;
  FileLock lock;
  if (!LockForSave(s.path, lock, lockWaitMs, why, s.lockNote))
    return FailedSave(s.path, "scores", why, s.shownFailure);
  const bool saved = MergeAndWrite(s, change, why);
  UnlockFile(lock);
  return saved || FailedSave(s.path, "scores", why, s.shownFailure);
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

void RenameScoreRecord(const Scores& record, const std::string& name) {
  std::list<Scores>& list = ScoreData().ScoreList;
  auto it = std::find_if(list.begin(), list.end(), [&](const Scores& r) { return SameRecord(r, record); });
  if (it != list.end()) {
    it->Name = name;
  } else {
    // Gone meanwhile (another copy's board pruned it): the game is kept all the same.
    Scores renamed = record;
    renamed.Name = name;
    list.push_back(renamed);
    SortScores(list);
  }
  SaveScores();
}
