// Input codes for keys and joystick inputs, bound controls, and key names.
// A code is a keyboard key 1..255 (Windows virtual-key numbering) or a
// joystick input 250 + 50 * port + m for ports 1..4 (m: axes 0..11, hat
// directions 20/23/25/28, buttons 30..49); 0 is no binding.
#pragma once
#include <string>

// A joystick port as calibration found it (ports 1..4).
struct JoyPortInfo {
  int buttonCaps = 0;
  std::string name;
  float rest[6] = {};  // X, Y, Z, R, U, V at rest
  int present = 0;    // the pad counts; the settings panel lets the player switch it off
  int hatCentred = 0;
  int connected = 0;  // a pad was on the port at the last look
};

struct ControlsState {
  JoyPortInfo ports[5];  // used from 1
  int joystickCount = 0;
};
ControlsState& Controls();

constexpr int kFirstJoystickCode = 300;
constexpr int kJoystickPorts = 4;

// Records each attached joystick's rest readings (start-up).
void CalibrateJoysticks();
// Picks up pads plugged in or out since the last look: a new pad is
// calibrated on its port, an unplugged one is no longer present. InputDown
// and ScanInput call it, so bindings follow the pads without a restart.
void SyncJoysticks();
// 1 while the input of the code is held.
int InputDown(int code);
// The input code bound to the action (0..19) of the binding set (1..5); 0 for none.
int BoundCode(int action, int set);
// 1 while the action (0..19) of the binding set (1..5) is held; set 1 also
// takes the first pad's default controls while nothing is bound for that pad.
int ControlDown(int action, int set);
// ControlDown for joystick inputs only (keys bound to it type letters on
// screens that take text).
int PadControlDown(int action, int set);
// True while no binding slot names an input of the first pad: its defaults
// apply (d-pad, hat or left stick move, button 0 jumps and confirms; button 1
// backs out and button 7 pauses, see PadBackDown). Pads SDL knows report A, B and Start as
// buttons 0, 1 and 7; other pads are taken at their raw button numbers.
bool PadDefaultsApply();
// The first pad's back (B) and pause (Start) buttons, held. They keep these
// jobs while no binding slot names the button itself.
int PadBackDown();
int PadPauseDown();
// The first input held (keys, then joystick axes, hats, buttons), or 0; 0
// at once while F11 or F12 is held, as those keys can never be bound.
int ScanInput();
// Display name of an input code; an unbound control (0) reads "?!".
std::string KeyName(int code);
