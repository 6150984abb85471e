// Input codes for keys and joystick inputs, bound controls, and key names.
#pragma once
#include <string>

// A joystick port as start-up found it (ports 1..4).
struct JoyPortInfo {
  int buttonCaps = 0;
  std::string name;
  float rest[6] = {};  // X, Y, Z, R, U, V at rest
  int present = 0;
  int hatCentred = 0;
};

struct ControlsState {
  JoyPortInfo ports[5];  // used from 1
  int joystickCount = 0;
};
ControlsState& Controls();

// Records each attached joystick's rest readings (start-up).
void CalibrateJoysticks();
// 1 while the input of the code is held.
int InputDown(int code);
// 1 while the action of the binding set is held.
int ControlDown(int action, int set);
// The first input held (keys, then joystick axes, hats, buttons), or 0.
int ScanInput();
// Display name of an input code.
std::string KeyName(int code);
