// Minimal setup handling until the setup-file reader lands: defaults only.
#include "engine/setup_file.h"

SetupState& Setup() {
  static SetupState state;
  return state;
}

void SetDefaultSettings() {
  SetupState& s = Setup();
  for (int& v : s.settings) v = 0;
  for (int& v : s.keyBindings) v = 0;
  s.settings[kSetWidth] = 800;
  s.settings[kSetHeight] = 600;
  s.settings[kSetMasterVolume] = s.settings[kSetSoundVolume] = s.settings[kSetMusicVolume] = 50;
  s.keyBindings[0] = 38;
  s.keyBindings[3] = 37;
  s.keyBindings[5] = 39;
  s.keyBindings[8] = 40;
  s.keyBindings[10] = 90;
  s.keyBindings[11] = 88;
  s.keyBindings[12] = 67;
  s.keyBindings[13] = 86;
}

void ReadSetup(const std::vector<std::string>&) {}
void ReadSetupText(const std::string&, const std::vector<std::string>&) {}
void ChooseDefaultAudioDriver(const std::vector<std::string>&) {}
std::string SetupText(const std::vector<std::string>&) { return {}; }
void SaveSetup() {}
