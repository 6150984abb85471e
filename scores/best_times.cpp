// "times.dat": one block per play that took every coin.
//
//   play <lives option> <frames> <timestamp> <lives lost>
//   <frame> <verb> <arguments>      the play's recording, any number of lines
//   track <count>                   only on the fastest play of its option
//   <x> <y> <image frame> <facing>  count lines, one a frame
//   end
#include "scores/best_times.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/services/text.h"
#include "scores/score_file.h"

BestTimeState& BestTimes() {
  static BestTimeState state;
  return state;
}

std::string PlayTimeText(long frames) {
  if (frames < 0) frames = 0;
  const long hundredths = frames * 100 / 60;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return text;
}

std::string TimesFileFor(const std::string& scoreFile) {
  const std::string tail = kScoreFile;
  const size_t at = scoreFile.size() - std::min(scoreFile.size(), tail.size());
  const bool named = scoreFile.compare(at, std::string::npos, tail) == 0 &&
                     (at == 0 || scoreFile[at - 1] == '/');
  return named ? scoreFile.substr(0, at) + kTimesFile : scoreFile + ".times";
}

namespace {

std::string Header(const BestTime& t) {
  return "play " + std::to_string(t.livesOption) + " " + std::to_string(t.frames) + " " +
         std::to_string(t.Timestamp) + " " + std::to_string(t.livesLost);
}

// The same play is the same header and recording; the track is derived from them.
std::string Key(const BestTime& t) {
  std::string key = Header(t);
  for (const std::string& line : t.recording) key += "\n" + line;
  return key;
}

// Faster first; the earlier of two equal times keeps the place.
bool Faster(const BestTime& a, const BestTime& b) {
  return a.frames != b.frames ? a.frames < b.frames : a.Timestamp < b.Timestamp;
}

// Only the fastest play of each lives option keeps its track: the others are
// never shown, and a track is a line a frame.
void KeepFastestTracks(std::list<BestTime>& times) {
  std::map<int, const BestTime*> fastest;
  for (const BestTime& t : times) {
    const BestTime*& f = fastest[t.livesOption];
    if (!f || Faster(t, *f)) f = &t;
  }
  for (BestTime& t : times)
    if (fastest[t.livesOption] != &t) t.track.clear();
}

// How many of each play this run holds beyond what it last saw in the file.
std::map<std::string, int> Added(const std::list<BestTime>& before, const std::list<BestTime>& now) {
  std::map<std::string, int> added;
  for (const BestTime& t : now) ++added[Key(t)];
  for (const BestTime& t : before) --added[Key(t)];
  std::erase_if(added, [](const auto& a) { return a.second <= 0; });
  return added;
}

// The file as it is now with this run's new plays added; a play the file
// holds without its track takes this run's.
std::list<BestTime> Merge(std::list<BestTime> file, std::map<std::string, int> added,
                          const std::list<BestTime>& now) {
  std::map<std::string, const BestTime*> tracked;
  for (const BestTime& t : now)
    if (!t.track.empty()) tracked[Key(t)] = &t;
  for (BestTime& t : file) {
    auto it = tracked.find(Key(t));
    if (t.track.empty() && it != tracked.end()) t.track = it->second->track;
  }
  for (const BestTime& t : now) {
    auto it = added.find(Key(t));
    if (it == added.end() || it->second <= 0) continue;
    --it->second;
    file.push_back(t);
  }
  KeepFastestTracks(file);
  return file;
}

}  // namespace

std::string BestTimesText(const std::list<BestTime>& times) {
  std::string out = "# Space Zanku best times: every play that took all the coins\n";
  for (const BestTime& t : times) {
    out += Header(t) + "\n";
    for (const std::string& line : t.recording) out += line + "\n";
    if (!t.track.empty()) {
      out += "track " + std::to_string(t.track.size()) + "\n";
      char line[64];
      for (const TrackStep& s : t.track) {
        const int n = std::snprintf(line, sizeof line, "%d %d %d %d\n", s.x, s.y, s.frame, s.facing);
        out.append(line, size_t(n));
      }
    }
    out += "end\n";
  }
  return out;
}

std::list<BestTime> ParseBestTimes(const std::string& bytes) {
  std::list<BestTime> out;
  BestTime t;
  bool inPlay = false, inTrack = false, trackGood = false;
  for (std::string_view view : TextLines(bytes)) {
    const std::string line = Trim(std::string(view));
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "play") {
      // A block cut short (no "end") is no play of ours: it is dropped.
      t = BestTime{};
      inPlay = bool(fields >> t.livesOption >> t.frames >> t.Timestamp >> t.livesLost) &&
               t.livesOption >= 0 && t.livesOption <= 2 && t.frames > 0;
      inTrack = false;
    } else if (!inPlay) {
      continue;
    } else if (word == "end") {
      // A damaged track is only a missing ghost; the time and recording stay.
      if (!trackGood || long(t.track.size()) != t.frames) t.track.clear();
      out.push_back(std::move(t));
      inPlay = false;
    } else if (word == "track") {
      inTrack = trackGood = true;
    } else if (inTrack) {
      TrackStep step;
      trackGood = trackGood && bool(std::istringstream(line) >> step.x >> step.y >> step.frame >> step.facing);
      if (trackGood) t.track.push_back(step);
    } else if (!line.empty() && line[0] != '#') {
      t.recording.push_back(line);
    }
  }
  return out;
}

void LoadBestTimes() {
  BestTimeState& s = BestTimes();
  s.path = TimesFileFor(ScoreData().path);
  s.keep = ScoreData().keep;
  s.times.clear();
  s.onDisk.clear();
  s.unreadable.clear();
  if (PathIsMissing(s.path)) return;
  std::string bytes, why;
  if (!ReadScoreFile(s.path, bytes, why)) {
    // Every time the player has set may be in it: left alone for the whole run.
    s.unreadable = why;
    WriteLog("\tCould not read " + s.path + " : " + why);
    return;
  }
  s.times = ParseBestTimes(bytes);
  s.onDisk = s.times;
}

const BestTime* FastestTime(int livesOption) {
  const BestTime* best = nullptr;
  for (const BestTime& t : BestTimes().times)
    if (t.livesOption == livesOption && (!best || Faster(t, *best))) best = &t;
  return best;
}

void AddBestTime(BestTime time) {
  BestTimeState& s = BestTimes();
  s.times.push_back(std::move(time));
  KeepFastestTracks(s.times);
  SaveBestTimes(kSaveLockWaitMs);
}

bool SaveBestTimes(int lockWaitMs) {
  BestTimeState& s = BestTimes();
  if (!s.keep || !s.unreadable.empty()) return false;
  const std::map<std::string, int> added = Added(s.onDisk, s.times);
  if (added.empty()) return true;
  std::string why;
  FileLock lock;
  if (!LockForSave(s.path, lock, lockWaitMs, why, s.lockNote))
    return FailedSave(s.path, "best times", why, s.shownFailure);
  std::string bytes;
  bool saved = ReadScoreFile(s.path, bytes, why);
  if (saved) {
    const std::list<BestTime> merged = Merge(ParseBestTimes(bytes), added, s.times);
    const std::string text = BestTimesText(merged);
    // A new file takes the score file's mode: the player's files are alike.
    saved = AtomicWrite(s.path, text, &why, "", ScoreData().path);
    if (saved) {
      s.times = merged;
      s.onDisk = merged;
      s.shownFailure.clear();
    }
  } else {
    why = "cannot read " + s.path + ": " + why;
  }
  UnlockFile(lock);
  return saved || FailedSave(s.path, "best times", why, s.shownFailure);
}
