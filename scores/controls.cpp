// Bound controls over keys and up to four joystick ports. A joystick input
// holds when its axis is beyond the rest value of calibration by more than
// 0.3, so a pad whose stick rests off centre still reads as at rest.
#include "scores/controls.h"

#include <algorithm>

#include "engine/services/input.h"
#include "engine/services/input/key_names.h"
#include "engine/setup_file.h"

namespace {

constexpr float kAxisDeadZone = 0.3f;
constexpr int kF11 = 122, kF12 = 123;
constexpr int kHatUp = 20, kHatLeft = 23, kHatRight = 25, kHatDown = 28;
constexpr int kFirstButton = 30, kLastButton = 49;
constexpr int kScannedButtons = 19;

// Axis m/2 of the code (Y, X, Z, U, V, R) as an index into X, Y, Z, R, U, V.
constexpr int kAxisOfPair[6] = {1, 0, 2, 4, 5, 3};

float ReadAxis(int axis, int platformPort) {
  switch (axis) {
    case 0: return JoyX(platformPort);
    case 1: return JoyY(platformPort);
    case 2: return JoyZ(platformPort);
    case 3: return JoyR(platformPort);
    case 4: return JoyU(platformPort);
    default: return JoyV(platformPort);
  }
}

void CalibratePort(int port) {
  JoyPortInfo& info = Controls().ports[port];
  int platformPort = port - 1;
  info = JoyPortInfo{};
  info.present = JoyConnected(platformPort);
  info.connected = info.present;
  if (!info.present) return;
  info.buttonCaps = JoyButtonCaps(platformPort);
  info.name = JoyName(platformPort);
  for (int axis = 0; axis < 6; ++axis) info.rest[axis] = ReadAxis(axis, platformPort);
  info.hatCentred = JoyHat(platformPort) == -1.0f ? 1 : 0;
}

bool AxisHeld(const JoyPortInfo& info, int platformPort, int m) {
  int axis = kAxisOfPair[m / 2];
  float value = ReadAxis(axis, platformPort);
  float rest = info.rest[axis];
  return m % 2 == 0 ? value < rest - kAxisDeadZone : value > rest + kAxisDeadZone;
}

bool HatHeld(float hat, int m) {
  switch (m) {
    case kHatUp: return hat >= 0 && (hat > 0.8f || hat < 0.2f);
    case kHatRight: return hat > 0.1f && hat < 0.4f;
    case kHatDown: return hat > 0.3f && hat < 0.7f;
    case kHatLeft: return hat > 0.6f && hat < 0.9f;
    default: return false;
  }
}

// The first pad's defaults: every input that holds the action.
constexpr int kPad1 = 300;
struct PadDefault {
  int action;
  int codes[2];
};
constexpr PadDefault kPadDefaults[] = {
    {0, {kPad1 + kHatUp, kPad1 + 0}},     // up: hat up or stick up (Y-)
    {8, {kPad1 + kHatDown, kPad1 + 1}},   // down: Y+
    {3, {kPad1 + kHatLeft, kPad1 + 2}},   // left: X-
    {5, {kPad1 + kHatRight, kPad1 + 3}},  // right: X+
    {10, {kPad1 + kFirstButton + 0, 0}},  // jump and confirm: A
};
constexpr int kPadBack = kPad1 + kFirstButton + 1, kPadPause = kPad1 + kFirstButton + 7;

bool PadDefaultDown(int action) {
  // Most players have no pad: every frame's menus need not look further.
  if (!JoyConnected(0) || !PadDefaultsApply()) return false;
  for (const PadDefault& d : kPadDefaults) {
    if (d.action != action) continue;
    for (int code : d.codes)
      if (code && InputDown(code)) return true;
  }
  return false;
}

// Buttons the pad has: one past its highest capability bit.
int ButtonCount(int caps) {
  int count = 0;
  for (int b = 0; b < 32; ++b)
    if (static_cast<unsigned>(caps) >> b & 1) count = b + 1;
  return count;
}

}  // namespace

ControlsState& Controls() {
  static ControlsState state;
  return state;
}

void CalibrateJoysticks() {
  ControlsState& c = Controls();
  c.joystickCount = std::min(JoyCount(), kJoystickPorts);
  for (int port = 1; port <= kJoystickPorts; ++port) {
    if (port <= c.joystickCount) {
      CalibratePort(port);
    } else {
      c.ports[port] = JoyPortInfo{};
    }
  }
}

void SyncJoysticks() {
  ControlsState& c = Controls();
  for (int port = 1; port <= kJoystickPorts; ++port) {
    JoyPortInfo& info = c.ports[port];
    bool connected = JoyConnected(port - 1);
    // Only a pad that arrives (or a different pad on the port) is calibrated:
    // a pad the player switched off in the settings panel stays off.
    bool replaced = connected && info.connected &&
                    (JoyName(port - 1) != info.name || JoyButtonCaps(port - 1) != info.buttonCaps);
    if (connected && (!info.connected || replaced)) CalibratePort(port);
    if (!connected) info.present = info.connected = 0;
  }
  c.joystickCount = std::min(JoyCount(), kJoystickPorts);
}

int InputDown(int code) {
  if (code >= 10 && code <= 254) return KeyDown(code);
  if (code < kFirstJoystickCode) return 0;
  int port = code / 50 - 5;
  // A hand-edited setup file can hold any number: such ports are never held.
  if (port < 1 || port > kJoystickPorts) return 0;
  SyncJoysticks();
  const JoyPortInfo& info = Controls().ports[port];
  if (!info.present) return 0;
  int platformPort = port - 1;
  int m = code % 50;
  if (m <= 11) return AxisHeld(info, platformPort, m) ? 1 : 0;
  if (m == kHatUp || m == kHatRight || m == kHatDown || m == kHatLeft)
    return info.hatCentred && HatHeld(JoyHat(platformPort), m) ? 1 : 0;
  if (m >= kFirstButton && m <= kLastButton) return JoyDown(m - kFirstButton, platformPort);
  return 0;
}

int BoundCode(int action, int set) {
  int slot = (set - 1) * 20 + action;
  if (action < 0 || action >= 20 || slot < 0 || slot > 100) return 0;
  return Setup().keyBindings[slot];
}

int ControlDown(int action, int set) {
  if (InputDown(BoundCode(action, set))) return 1;
  return set == 1 && PadDefaultDown(action) ? 1 : 0;
}

int PadControlDown(int action, int set) {
  const int code = BoundCode(action, set);
  if (code >= kFirstJoystickCode && InputDown(code)) return 1;
  return set == 1 && PadDefaultDown(action) ? 1 : 0;
}

bool PadDefaultsApply() {
  for (int code : Setup().keyBindings)
    if (code >= kPad1 && code < kPad1 + 50) return false;
  return true;
}

namespace {

// No slot can take backing out or pausing, so B and Start keep those jobs
// after the player binds other pad inputs, until a slot takes the button.
bool PadButtonKeepsItsJob(int code) {
  if (!JoyConnected(0)) return false;
  for (int bound : Setup().keyBindings)
    if (bound == code) return false;
  return true;
}

}  // namespace

int PadBackDown() { return PadButtonKeepsItsJob(kPadBack) && InputDown(kPadBack) ? 1 : 0; }
int PadPauseDown() { return PadButtonKeepsItsJob(kPadPause) && InputDown(kPadPause) ? 1 : 0; }

int ScanInput() {
  if (KeyDown(kF11) || KeyDown(kF12)) return 0;
  for (int key = 1; key <= 255; ++key) {
    // The generic Shift, Control and Alt codes shadow the sided keys that
    // the bindings and their names use.
    if (key >= 16 && key <= 18) continue;
    if (KeyDown(key)) return key;
  }
  SyncJoysticks();
  ControlsState& c = Controls();
  for (int port = 1; port <= c.joystickCount; ++port) {
    const JoyPortInfo& info = c.ports[port];
    if (!info.present) continue;
    int base = 250 + 50 * port;
    int platformPort = port - 1;
    for (int m = 0; m <= 11; ++m)
      if (AxisHeld(info, platformPort, m)) return base + m;
    if (info.hatCentred) {
      float hat = JoyHat(platformPort);
      if (hat == 0.0f) return base + kHatUp;
      if (hat == 0.25f) return base + kHatRight;
      if (hat == 0.5f) return base + kHatDown;
      if (hat == 0.75f) return base + kHatLeft;
    }
    int buttons = std::min(ButtonCount(info.buttonCaps), kScannedButtons);
    for (int b = 0; b < buttons; ++b)
      if (JoyDown(b, platformPort)) return base + kFirstButton + b;
  }
  return 0;
}

std::string KeyName(int code) {
  if (code == 0) return "?!";
  if (const char* name = KeyboardKeyName(code)) return name;
  int m = code % 50;  // keeps the sign of the code
  switch (m) {
    case 0: return "Y-";
    case 1: return "Y+";
    case 2: return "X-";
    case 3: return "X+";
    case 4: return "Z-";
    case 5: return "Z+";
    case 6: return "U-";
    case 7: return "U+";
    case 8: return "V-";
    case 9: return "V+";
    case 10: return "R-";
    case 11: return "R+";
    case kHatUp: return "Up";
    case kHatLeft: return "Left";
    case kHatRight: return "Right";
    case kHatDown: return "Down";
    default: return std::to_string(m - 30);
  }
}
