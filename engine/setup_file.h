// "Setup.ini": the player's display, audio and control choices between runs.
#pragma once
#include <string>
#include <vector>

// Slots of the settings table.
enum SettingSlot {
  kSetFullscreen = 1, kSetWidescreen = 2, kSetGfxEngine = 3, kSetModeIndex = 4, kSetWidth = 5,
  kSetHeight = 6, kSetSlowSystem = 7, kSetMasterVolume = 11, kSetSoundVolume = 12,
  kSetMusicVolume = 13, kSetAudioDriver = 14
};

struct SetupState {
  int settings[100] = {};
  int keyBindings[101] = {};  // slot (set - 1) * 20 + action
  int driverChosen = 0;       // the file named an audio driver
  // A driver the file names that this machine lacks (no sound device, no
  // OpenAL) is written back by its name while slot 14 keeps the value it had
  // when the file was read: the player's choice outlives a run without it.
  bool driverKept = false;
  bool driverMatched = false;  // some line named a driver that is here
  std::string keptDriver;
  int keptDriverSlot = 0;
  // Why the file could not be read; it is then never written in this run.
  std::string unreadable;
  // Neither the file nor the default rule chose a driver: slot 14 holds the
  // only one there was (the silent one, with no device or headless). That is
  // no choice of the player's, so it is not written, and the next run with a
  // device takes the default again.
  bool noDriverChoice = false;
  // The file's settings as SaveSetup would write them: those read at start,
  // then those last written. While nothing differs the file is left as it
  // is, with its layout and comments, and a run that changed nothing never
  // replaces what another wrote; a setting changed back is a change.
  std::string textOnDisk;
  std::string shownFailure;  // the last save failure shown on screen
};
SetupState& Setup();

// The defaults of a fresh start: 800 x 600 windowed, volumes 50, arrow keys and Z X C V.
void SetDefaultSettings();
// Reads "Setup.ini" from the current folder ("Files/"), then applies the
// default audio-driver rule over drivers when none was named. A file that
// exists but cannot be read is logged and left alone (see unreadable).
void ReadSetup(const std::vector<std::string>& drivers);
// Reads setup text (tests and fuzzing) into the state, logging as ReadSetup does.
void ReadSetupText(const std::string& text, const std::vector<std::string>& drivers);
// The default driver rule alone; false when no driver fits it.
bool ChooseDefaultAudioDriver(const std::vector<std::string>& drivers);
// The file's text as SaveSetup writes it.
std::string SetupText(const std::vector<std::string>& drivers);
// Writes "Setup.ini" in "Files/" (called from the game folder) safely; a
// failure is logged and the game goes on. Nothing is written while the file
// is one that could not be read, nor while the settings are those it held.
void SaveSetup();
