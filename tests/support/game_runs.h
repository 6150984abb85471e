// Runs of the real executable in a copy of the game's data, so the
// repository's files stay as they are.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A new folder holding a copy of Files/ as a first start finds it: no
// "Setup.ini", no scores. Returns the folder (the one to run the game in).
std::string FreshGameFolder();
// Runs the game with these arguments in the folder, its output in run.log
// there; returns std::system's status.
int RunGameIn(const std::string& folder, const std::string& arguments);
// The last frame a script names.
long LastScriptFrame(const std::string& script);
// Where a scripted or headless run in a game folder is told to keep its
// records (--scores): such a run adds none to the player's board.
inline const std::string kRunScores = "run-scores.dat";
// The first record of a score file, its two lines without the timestamp
// (which tells when, not what, was played); empty when there is none.
std::string FirstScoreRecord(const std::string& scoreFile);

// Starts the game in the folder with these arguments, its output in run.log
// there, and returns at once with its process id.
pid_t StartGameIn(const std::string& folder, const std::vector<std::string>& arguments);
// Whether the process ended with exit code 0 within ms; running tells whether
// it still runs.
bool EndedWell(pid_t pid, int ms, bool* running);
// A game started by a test; killed if a failed check leaves it running.
struct GameProcess {
  pid_t pid = -1;
  bool running = true;
  ~GameProcess();
};
