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
#include "engine/log.h"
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
  std::deque<std::string> kept;  // lines read from a stream, or cleaned of CR bytes
};

ScoreLines Lines(Stream stream) {
  ScoreLines out;
  do {
    out.lines.push_back(out.kept.emplace_back(ReadLine(stream)));
  } while (!Eof(stream));
  return out;
}

// The same lines as ReadLine gives from a stream over bytes, as views: a line
// is copied only when a CR byte has to go from its middle.
ScoreLines Lines(std::string_view bytes) {
  ScoreLines out;
  size_t pos = 0;
  do {
    std::string_view line = NextLineOf(bytes, pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) {
      std::string& cleaned = out.kept.emplace_back(line);
      std::erase(cleaned, '\r');
      line = cleaned;
    }
    out.lines.push_back(line);
  } while (pos < bytes.size());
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

// The file as it is now, with this run's changes since `before` applied:
// the records `now` gained are added (unless the file already has as many),
// and those it lost are removed.
std::list<Scores> Merge(const std::list<Scores>& file, const std::list<Scores>& before,
                        const std::list<Scores>& now) {
  std::map<std::string, int> change, wanted, merged;  // change > 0 gained, < 0 lost
  for (const Scores& r : before) --change[Key(r)];
  for (const Scores& r : now) {
    const std::string key = Key(r);
    ++change[key];
    ++wanted[key];
  }
  std::list<Scores> out;
  for (const Scores& r : file) {
    const std::string key = Key(r);
    if (change[key] < 0) {
      ++change[key];
      continue;
    }
    ++merged[key];
    out.push_back(r);
  }
  for (const Scores& r : now) {
    const std::string key = Key(r);
    if (change[key] <= 0) continue;
    --change[key];
    if (merged[key] >= wanted[key]) continue;
    ++merged[key];
    out.push_back(r);
  }
  return out;
}

// The part of a failure worth showing the player: the system's reason.
std::string Reason(const std::string& why) {
  const size_t colon = why.rfind(": ");
  return colon == std::string::npos ? why : why.substr(colon + 2);
}

bool SaveFailed(const std::string& why) {
  WriteLog("\tCould not save " + ScoreData().path + " : " + why);
  AddMessage("Could not save scores: " + Reason(why), 1);
  return false;
}

// Under the lock: the file read again, merged, written. False with why.
bool MergeAndWrite(ScoreState& s, std::string& why) {
  std::string bytes;
  std::list<Scores> file;
  if (FileType(s.path) != 0) {
    if (!ReadAllBytes(s.path, bytes, &why)) {
      why = "cannot read " + s.path + ": " + why;
      return false;
    }
    file = ParseScores(bytes);
  }
  std::list<Scores> merged = Merge(file, s.onDisk, s.ScoreList);
  SortScores(merged);
  const std::string text = ScoresText(merged);
  if (s.found && !s.backedUp) {
    // Once, before the first save of the run: a bad run can be undone by hand.
    if (!AtomicWrite(s.path + ".bak", s.foundBytes, &why)) return false;
    s.backedUp = true;
  }
  if (!AtomicWrite(s.path, text, &why)) return false;
  s.ScoreList = ParseScores(text);
  s.onDisk = s.ScoreList;
  return true;
}

}  // namespace

std::list<Scores> ParseScores(const std::string& bytes, std::string* firstName) {
  std::list<Scores> list = ParseLines(Lines(std::string_view(bytes)).lines, firstName);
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
  if (FileType(s.path) == 0) return;
  std::string why;
  if (!ReadAllBytes(s.path, s.foundBytes, &why)) {
    // Only a missing file counts as empty: this one may hold every game the
    // player has played, so it is left alone for the whole run.
    s.unreadable = why;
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

bool SaveScores() {
  ScoreState& s = ScoreData();
  SortScores(s.ScoreList);
  if (!s.keep || !s.unreadable.empty()) return false;
  std::string why;
  FileLock lock;
  if (!LockFile(s.path, lock, &why)) return SaveFailed(why);
  const bool saved = MergeAndWrite(s, why);
  UnlockFile(lock);
  return saved || SaveFailed(why);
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
