// The setup file reader on any text. What it reads, written by SetupText and
// read again, must give the same settings and bindings.
#include "engine/setup_file.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// Distinct names, so that a driver named in the file maps back to one index.
const std::vector<std::string> kDrivers = {"Silent", "SDL Default", "OpenAL Default",
                                           "FreeAudio", "OpenAL Loopback"};

// Reads text over the defaults with every binding cleared: the file stores
// only bound slots, so an unbound one must read back as unbound.
SetupState ReadFresh(const std::string& text) {
  SetDefaultSettings();
  for (int& code : Setup().keyBindings) code = 0;
  ReadSetupText(text, kDrivers);
  return Setup();
}

}  // namespace

int FuzzSetup(const uint8_t* data, size_t size) {
  const SetupState first = ReadFresh(std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = SetupText(kDrivers);
  const SetupState second = ReadFresh(saved);
  for (int slot = 0; slot < 100; ++slot) {
    // Widescreen and the mode index are derived from the display, never stored.
    if (slot == kSetWidescreen || slot == kSetModeIndex) continue;
    FUZZ_CHECK(first.settings[slot] == second.settings[slot],
               "setting " + std::to_string(slot) + " changed: " + std::to_string(first.settings[slot]) +
                   " -> " + std::to_string(second.settings[slot]));
  }
  for (int slot = 0; slot < 101; ++slot) {
    FUZZ_CHECK(first.keyBindings[slot] == second.keyBindings[slot],
               "binding " + std::to_string(slot) + " changed");
  }
  FUZZ_CHECK(first.settings[kSetAudioDriver] >= 0 &&
                 first.settings[kSetAudioDriver] < int(kDrivers.size()),
             "audio driver index outside the list");
  FUZZ_CHECK(SetupText(kDrivers) == saved, "writing is not stable");
  return 0;
}

ZANKU_FUZZ_TARGET("setup", FuzzSetup)
