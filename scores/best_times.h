// Best times: every play that took all the coins, kept with its recording in
// "times.dat" beside the score file, and the fastest of each lives option
// with the path its hero ran (the ghost's).
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Where the hero was drawn in one frame of a play, and how.
struct TrackStep {
  int x = 0, y = 0;  // world pixels, the middle of the feet
  int frame = 8;     // image frame of the hero
  int facing = 1;    // +1 right, -1 left
  bool operator==(const TrackStep&) const = default;
};

// One play that took every coin.
struct BestTime {
  int livesOption = 0;
  long frames = 0;          // frames of play, 60 a second
  int64_t Timestamp = 0;    // when it ended
  int livesLost = 0;
  std::vector<std::string> recording;  // "<frame> <verb> <arguments>" lines of the play
  std::vector<TrackStep> track;        // kept for the fastest of its lives option only
};

inline const std::string kTimesFile = "times.dat";

struct BestTimeState {
  std::list<BestTime> times;  // file order: oldest first
  // What this run knows of the file (see ScoreState: the same merging).
  std::list<BestTime> onDisk;
  std::string unreadable;  // the file could not be read: it is never written
  std::string path = kTimesFile;
  bool keep = true;  // false for a run that is not the player's own play
  std::string shownFailure;  // the last save failure shown on screen
  std::string lockNote;      // the last unusable lock file logged
};
BestTimeState& BestTimes();

// "m:ss.cc" of a count of frames at 60 a second.
std::string PlayTimeText(long frames);
// The times file that goes with a score file: "times.dat" beside "scores.dat",
// else the score file's name with ".times" added.
std::string TimesFileFor(const std::string& scoreFile);
// Reads the times file that goes with the score file in use (at start-up,
// after the score file is chosen); a run whose scores are not kept keeps no
// times either.
void LoadBestTimes();
// The fastest play of a lives option (earliest on a tie), or null.
const BestTime* FastestTime(int livesOption);
// Adds a play that took every coin and saves at once. The track is kept only
// while the play is the fastest of its lives option.
void AddBestTime(BestTime time);
// Saves as the score file does: under the lock, the file read again, this
// run's new plays added to it, written whole and atomically. A file that could
// not be read is never written. True on success (or nothing to save).
bool SaveBestTimes(int lockWaitMs);

// The file's text for a list of plays, and the plays of a file's text.
std::string BestTimesText(const std::list<BestTime>& times);
std::list<BestTime> ParseBestTimes(const std::string& bytes);
