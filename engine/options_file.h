// "Options.ini": the title screen's own choices (music on or off, and those
// that join it later), kept between runs beside "Setup.ini" as plain
// "Key = Value" lines, so that "Setup.ini" and "scores.dat" keep their layouts.
#pragma once
#include <string>
#include <vector>

struct OptionLine {
  std::string key;  // as written; looked up without regard to case
  std::string value;
};

struct OptionsState {
  // In file order. Keys this game does not know (a newer copy's) are written
  // back as they were, so no copy loses another's choices.
  std::vector<OptionLine> lines;
  // Only the player's own run writes the file: never a replay, a headless
  // run or a test (which leave this false).
  bool playersRun = false;
  // Why the file could not be read; it is then never written in this run.
  std::string unreadable;
  std::string textOnDisk;    // what the file holds as far as we know; equal text is not rewritten
  std::string shownFailure;  // the last save failure shown on screen
};
OptionsState& Options();

// Reads "Options.ini" from the current folder ("Files/"). A missing file
// leaves every option at its default; one that exists but cannot be read is
// logged and left alone for the whole run.
void ReadOptions(bool playersRun);
// Reads option text (tests) into the state; lines that are no "Key = Value" are logged and dropped.
void ReadOptionsText(const std::string& text);
// The file's text as SaveOptions writes it.
std::string OptionsText();

// The value of the option (trimmed), empty when the file has none.
std::string OptionValue(const std::string& key);
// Whether an on/off option is on: "On" (any case) is on, a missing option is
// off, and any other value is off with a line in the log.
bool OptionOn(const std::string& key);
// Sets an on/off option ("On" / "Off"), adding its line when there is none.
void SetOptionOn(const std::string& key, bool on);

// Writes "Options.ini" in "Files/" (called from the game folder) safely, when
// this is the player's run, the file was readable and the text changed; a
// failure is logged and shown, and the game goes on.
void SaveOptions();
