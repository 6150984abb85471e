// Reads SDL's events into the one event path. Joysticks are opened as game
// controllers where SDL knows a mapping, so common pads read the same: left
// stick on X/Y, right stick on U (across) and R (up and down), left trigger
// on Z and right trigger on V (0 at rest, 1 pressed), d-pad on the hat, and
// A, B, X, Y as buttons 0..3, then the shoulders 4 and 5, Back 6, Start 7,
// the stick clicks 8 and 9 and Guide 10. Other pads report their raw axes in
// the order X, Y, Z, R, U, V, their first hat and up to 32 buttons.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/services/graphics.h"
#include "engine/services/input/event_path.h"
#include "engine/services/input/sdl_input.h"

namespace {

struct SdlPad {
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* controller = nullptr;  // set when SDL maps the pad
  SDL_JoystickID id = -1;
};

struct SdlInputState {
  bool joysticksUp = false;
  SdlPad pads[kJoyPorts];  // by port
};

SdlInputState& Sdl() {
  static SdlInputState state;
  return state;
}

constexpr SDL_GameControllerAxis kControllerAxes[kJoyAxes] = {
    SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,  SDL_CONTROLLER_AXIS_TRIGGERLEFT,
    SDL_CONTROLLER_AXIS_RIGHTY,      SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,     SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,   SDL_CONTROLLER_BUTTON_PADDLE4,    SDL_CONTROLLER_BUTTON_TOUCHPAD};
constexpr int kControllerButtonCount = sizeof kControllerButtons / sizeof kControllerButtons[0];

float AxisValue(Sint16 raw) { return std::clamp(raw / 32767.0f, -1.0f, 1.0f); }

// 0 up, 0.25 right, 0.5 down, 0.75 left, diagonals between; -1 centred.
float HatValue(bool up, bool right, bool down, bool left) {
  if (up && down) up = down = false;  // a worn pad can report both
  if (left && right) left = right = false;
  if (up) return right ? 0.125f : left ? 0.875f : 0.0f;
  if (down) return right ? 0.375f : left ? 0.625f : 0.5f;
  if (right) return 0.25f;
  if (left) return 0.75f;
  return -1.0f;
}

struct PadReading {
  float axes[kJoyAxes] = {};
  float hat = -1;
  uint32_t buttons = 0;
};

PadReading Read(const SdlPad& pad) {
  PadReading r;
  if (pad.controller) {
    SDL_GameController* c = pad.controller;
    for (int a = 0; a < kJoyAxes; ++a)
      r.axes[a] = AxisValue(SDL_GameControllerGetAxis(c, kControllerAxes[a]));
    for (int b = 0; b < kControllerButtonCount; ++b)
      if (SDL_GameControllerGetButton(c, kControllerButtons[b])) r.buttons |= 1u << b;
    r.hat = HatValue(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP),
                     SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                     SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                     SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    return r;
  }
  SDL_Joystick* j = pad.joystick;
  int axes = std::min(SDL_JoystickNumAxes(j), kJoyAxes);
  for (int a = 0; a < axes; ++a) r.axes[a] = AxisValue(SDL_JoystickGetAxis(j, a));
  int buttons = std::min(SDL_JoystickNumButtons(j), kJoyButtons);
  for (int b = 0; b < buttons; ++b)
    if (SDL_JoystickGetButton(j, b)) r.buttons |= 1u << b;
  if (SDL_JoystickNumHats(j) > 0) {
    Uint8 hat = SDL_JoystickGetHat(j, 0);
    r.hat = HatValue(hat & SDL_HAT_UP, hat & SDL_HAT_RIGHT, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT);
  }
  return r;
}

int ButtonCount(const SdlPad& pad) {
  if (!pad.controller) return std::clamp(SDL_JoystickNumButtons(pad.joystick), 0, kJoyButtons);
  int count = 0;
  for (int b = 0; b < kControllerButtonCount; ++b)
    if (SDL_GameControllerHasButton(pad.controller, kControllerButtons[b])) count = b + 1;
  return count;
}

// Posts what differs between the pad and the port's state table.
void PostChanges(int port, const SdlPad& pad) {
  const JoyPortState& now = Input().joys[port];
  PadReading r = Read(pad);
  InputEvent e;
  e.port = port;
  e.type = InputEventType::JoyAxis;
  for (int a = 0; a < kJoyAxes; ++a) {
    if (r.axes[a] == now.axes[a]) continue;
    e.code = a;
    e.x = r.axes[a];
    PostToEventPath(e);
  }
  if (r.hat != now.hat) {
    e.type = InputEventType::JoyHat;
    e.x = r.hat;
    PostToEventPath(e);
  }
  uint32_t changed = r.buttons ^ now.buttons;
  for (int b = 0; b < kJoyButtons; ++b) {
    if (!(changed >> b & 1)) continue;
    e.type = r.buttons >> b & 1 ? InputEventType::JoyButtonDown : InputEventType::JoyButtonUp;
    e.code = b;
    PostToEventPath(e);
  }
}

void PostAdded(int port, const SdlPad& pad) {
  const char* name =
      pad.controller ? SDL_GameControllerName(pad.controller) : SDL_JoystickName(pad.joystick);
  InputEvent added;
  added.type = InputEventType::JoyAdded;
  added.port = port;
  added.code = ButtonCount(pad);
  added.text = name && *name ? name : "Joystick";
  PostToEventPath(added);
  PostChanges(port, pad);
}

bool IsOpen(SDL_JoystickID id) {
  for (const SdlPad& pad : Sdl().pads)
    if (pad.joystick && pad.id == id) return true;
  return false;
}

int FreePort() {
  for (int port = 0; port < kJoyPorts; ++port) {
    const JoyPortState& joy = Input().joys[port];
    if (!Sdl().pads[port].joystick && !joy.scripted && !joy.connected) return port;
  }
  return -1;
}

void OpenDevice(int index) {
  if (IsOpen(SDL_JoystickGetDeviceInstanceID(index))) return;
  int port = FreePort();
  if (port < 0) return;  // four pads already: this one waits for a free port
  SdlPad pad;
  if (SDL_IsGameController(index)) {
    pad.controller = SDL_GameControllerOpen(index);
    if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
  }
  if (!pad.joystick) pad.joystick = SDL_JoystickOpen(index);
  if (!pad.joystick) return;
  pad.id = SDL_JoystickInstanceID(pad.joystick);
  Sdl().pads[port] = pad;
  PostAdded(port, pad);
}

void OpenAttachedDevices() {
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) OpenDevice(i);
}

void ClosePort(int port) {
  SdlPad& pad = Sdl().pads[port];
  if (!pad.joystick) return;
  if (pad.controller) {
    SDL_GameControllerClose(pad.controller);
  } else {
    SDL_JoystickClose(pad.joystick);
  }
  pad = SdlPad{};
  InputEvent removed;
  removed.type = InputEventType::JoyRemoved;
  removed.port = port;
  PostToEventPath(removed);
}

void CloseDevice(SDL_JoystickID id) {
  for (int port = 0; port < kJoyPorts; ++port) {
    if (Sdl().pads[port].joystick && Sdl().pads[port].id == id) {
      ClosePort(port);
      // A pad that found no free port earlier may take this one now.
      OpenAttachedDevices();
      return;
    }
  }
}

void PostKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;  // a held key is one press
  int vk = VirtualKeyFromSdl(key.keysym.scancode, key.keysym.sym);
  if (!vk) return;
  InputEvent e;
  e.type = key.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
  e.code = vk;
  PostToEventPath(e);
}

void PostMouseMove(int windowX, int windowY) {
  InputEvent e;
  e.type = InputEventType::MouseMove;
  WindowToVirtual(static_cast<float>(windowX), static_cast<float>(windowY), e.x, e.y);
  if (e.x != Input().mouseX || e.y != Input().mouseY) PostToEventPath(e);
}

void PostMouseButton(const SDL_MouseButtonEvent& button) {
  int ours = button.button == SDL_BUTTON_LEFT     ? 1
             : button.button == SDL_BUTTON_RIGHT  ? 2
             : button.button == SDL_BUTTON_MIDDLE ? 3
                                                  : 0;
  if (!ours) return;
  PostMouseMove(button.x, button.y);
  InputEvent e;
  e.type = button.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
  e.code = ours;
  PostToEventPath(e);
}

void PostSimple(InputEventType type) {
  InputEvent e;
  e.type = type;
  PostToEventPath(e);
}

}  // namespace

bool InitSdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  // Without joysticks the keyboard and mouse still work.
  Sdl().joysticksUp = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
  if (Sdl().joysticksUp) OpenAttachedDevices();
  return true;
}

void ShutdownSdlInput() {
  SdlInputState& s = Sdl();
  for (int port = 0; port < kJoyPorts; ++port) ClosePort(port);
  if (s.joysticksUp) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  s.joysticksUp = false;
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void PumpSdlEvents() {
  SDL_Event event;
  bool closed = false;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: PostKey(event.key); break;
      case SDL_TEXTINPUT: {
        InputEvent e;
        e.type = InputEventType::Text;
        e.text = event.text.text;
        PostToEventPath(e);
        break;
      }
      case SDL_MOUSEMOTION: PostMouseMove(event.motion.x, event.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: PostMouseButton(event.button); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PostSimple(InputEventType::FocusLost);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && !closed) {
          closed = true;
          PostSimple(InputEventType::Close);
        }
        break;
      case SDL_QUIT:
        // The window's close usually comes as both; one request is enough.
        if (!closed) PostSimple(InputEventType::Close);
        closed = true;
        break;
      case SDL_JOYDEVICEADDED:
        if (Sdl().joysticksUp) OpenDevice(event.jdevice.which);
        break;
      case SDL_JOYDEVICEREMOVED:
        if (Sdl().joysticksUp) CloseDevice(event.jdevice.which);
        break;
      default: break;
    }
  }
  for (int port = 0; port < kJoyPorts; ++port)
    if (Sdl().pads[port].joystick) PostChanges(port, Sdl().pads[port]);
  // A window opened after HideMouse (start-up hides the pointer before the
  // first window) comes with SDL's pointer shown again.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    int wanted = Input().cursorHidden ? SDL_DISABLE : SDL_ENABLE;
    if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
  }
}

void MoveSdlJoystickOff(int port) {
  if (port < 0 || port >= kJoyPorts || !Sdl().pads[port].joystick) return;
  ClosePort(port);
  Input().joys[port].scripted = true;  // so the reopened pad keeps off it
  OpenAttachedDevices();
}

void ResyncSdlJoysticks() {
  for (int port = 0; port < kJoyPorts; ++port) {
    const SdlPad& pad = Sdl().pads[port];
    if (pad.joystick) PostAdded(port, pad);
  }
}

void WarpSdlMouse(float windowX, float windowY) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) window = SDL_GetMouseFocus();
  if (window) SDL_WarpMouseInWindow(window, static_cast<int>(windowX), static_cast<int>(windowY));
}

void ShowSdlCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
