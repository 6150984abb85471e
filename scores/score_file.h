// Score records, the list of every finished game, and "scores.dat".
#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "engine/services/files.h"

// One finished game.
struct Scores {
  int64_t Score = 0;
  int64_t Timestamp = 0;  // when the game ended (see timestamp.h)
  int32_t Badges = 0;     // bit k-1 set: badge k earned
  std::string Name;
  std::array<int32_t, 31> Best = {};  // slots 1..30; slot 30 = 1 marks a completed game
  int32_t Level = 0;                  // Level, GameMode and GameFlags form the table key
  int32_t GameMode = 0;
  int32_t GameFlags = 0;
  int32_t Quit = 0;  // 1 when the player quit the game

  // Low 32 bits of other's Timestamp minus ours: newer records compare smaller;
  // 1 for no record.
  int32_t Compare(const Scores* other) const;
};

inline const std::string kScoreFile = "scores.dat";
inline const std::string kScoreBackup = "scores.dat.bak";

struct ScoreState {
  std::list<Scores> ScoreList;  // newest first
  std::string PlayerName = "Player";
  // What this run knows of the file. Other copies of the game may save in
  // between, so a save merges this run's changes (ScoreList against onDisk)
  // into the file as it is then.
  std::list<Scores> onDisk;  // the records as this run last read or wrote them
  std::string unreadable;    // why the file could not be read; it is then never written
  bool found = false;        // the file existed when the run started...
  std::string foundBytes;    // ...holding these bytes, which become the backup
  bool backedUp = false;     // the backup of this run is written (or could not be)
  std::string shownFailure;  // the last save failure shown on screen
  std::string lockNote;      // the last unusable lock file logged
  // The file of this run: the player's board in the game folder, or another
  // that the command line names. Its backup is the same name with ".bak".
  std::string path = kScoreFile;
  // False for a run that is not the player's own play: its records stay in
  // memory and no file is ever written.
  bool keep = true;
};
ScoreState& ScoreData();

// Sorts a list newest first, keeping the order of records with equal timestamps.
void SortScores(std::list<Scores>& list);
// Chooses the file LoadScores reads and SaveScores writes, and whether
// saves happen at all (before LoadScores, at start-up).
void UseScoreFile(const std::string& path, bool keep);
// Reads the score file (ScoreState::path, "scores.dat" in the current folder
// unless UseScoreFile chose another) into ScoreList (once, at start-up).
void LoadScores();
// The bytes of a file of the player's (empty when there is none); false with
// why when it is there but cannot be read or is no text file this run may
// write over.
bool ReadScoreFile(const std::string& path, std::string& bytes, std::string& why);
// Replaces ScoreList with the records of a score stream; returns the count read.
int ReadScores(Stream stream);
// The records of a score file's bytes in file order; firstName (when given)
// receives the first record's name, and is left alone when there is none.
std::list<Scores> ParseScores(const std::string& bytes, std::string* firstName = nullptr);
// How long a save waits for another copy's lock: short while frames run (the
// records stay in memory and the next save tries again), longer at closing,
// the last chance.
constexpr int kSaveLockWaitMs = 50;
constexpr int kClosingLockWaitMs = 5000;
// Saves safely under a lock shared with other copies of the game: the file is
// read again, this run's additions, renames and removals since its last save
// are applied to it one by one, and the result is written whole and becomes
// ScoreList. A run that changed nothing writes nothing. The file as found at
// start-up is kept once as "scores.dat.bak". A file that could not be read at
// start-up is never written, and nothing is when the run's records are not
// kept. A failure is logged and shown on screen once, the records stay in
// memory, and the next save tries again. True on success.
bool SaveScores(int lockWaitMs = kSaveLockWaitMs);
// For the saves of the player's files kept beside the scores (the scores, the
// best times): takes the lock shared with other copies, waiting at most
// waitMs, and logs a lock file that cannot be used once (lockNote keeps the
// last one logged). False with why when the lock is not had.
bool LockForSave(const std::string& path, FileLock& lock, int waitMs, std::string& why, std::string& lockNote);
// A save of path that failed: logged every time, shown on screen as "Could
// not save <what>: <reason>" once for each reason (shownFailure keeps the
// last one shown), since the save is tried again after every game. False.
bool FailedSave(const std::string& path, const std::string& what, const std::string& why,
                std::string& shownFailure);
// The file's bytes for a list, in the list's order.
std::string ScoresText(const std::list<Scores>& list);
// A record for a game that has just ended: now, PlayerName, and the given values.
Scores NewScoreRecord(int64_t score, int32_t gameMode, int32_t quit);
// Appends a finished game's record, re-sorts, and saves at once so that a
// crash later cannot lose it.
void AddScoreRecord(const Scores& record);
// Gives a record already added the name the player confirmed, and saves.
void RenameScoreRecord(const Scores& record, const std::string& name);
