// Runs of the real executable in a copy of the game's data, so the
// repository's files stay as they are.
#pragma once
#include <string>

// A new folder holding a copy of Files/ as a first start finds it: no
// "Setup.ini", no scores. Returns the folder (the one to run the game in).
std::string FreshGameFolder();
// Runs the game with these arguments in the folder, its output in run.log
// there; returns std::system's status.
int RunGameIn(const std::string& folder, const std::string& arguments);
// The last frame a script names.
long LastScriptFrame(const std::string& script);
// The first record of the folder's score file, its two lines without the
// timestamp (which tells when, not what, was played); empty when there is none.
std::string FirstScoreRecord(const std::string& folder);
