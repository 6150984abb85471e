// Minimal controls until the input-code module lands: keyboard codes only.
#include "scores/controls.h"

#include "engine/services/input.h"
#include "engine/setup_file.h"

ControlsState& Controls() {
  static ControlsState state;
  return state;
}

void CalibrateJoysticks() {}
int InputDown(int code) { return code >= 10 && code <= 254 ? KeyDown(code) : 0; }
int ControlDown(int action, int set) {
  return InputDown(Setup().keyBindings[(set - 1) * 20 + action]);
}
int ScanInput() { return 0; }
std::string KeyName(int code) { return code == 90 ? "Z" : std::to_string(code); }
