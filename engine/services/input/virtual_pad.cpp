// Virtual pads keep their own SDL handle, needed to set their values.
#include "engine/services/input/virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {

// A handle is the pad's index in this vector. Detaching sets its slot to null and never removes
// it, so existing handles stay valid and are never reused.
std::vector<SDL_Joystick*>& Pads() {
  static std::vector<SDL_Joystick*> pads;
  return pads;
}

// An out-of-range or detached handle gives null, which turns the setters below into no-ops.
SDL_Joystick* Pad(int pad) {
  if (pad < 0 || pad >= static_cast<int>(Pads().size())) return nullptr;
  return Pads()[pad];
}

}  // namespace

int AttachVirtualPad(bool controller, int axes, int buttons, int hats) {
  int index = SDL_JoystickAttachVirtual(
      controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
  if (index < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) return -1;
  Pads().push_back(joystick);
  // Handles count up from 0 in attach order, so the third pad attached gets 2.
  return static_cast<int>(Pads().size()) - 1;
}

void SetVirtualPadAxis(int pad, int axis, float value) {
  if (SDL_Joystick* j = Pad(pad))
    SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767));
}

void SetVirtualPadButton(int pad, int button, bool down) {
  if (SDL_Joystick* j = Pad(pad)) SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
}

void SetVirtualPadHat(int pad, int hat, int bits) {
  if (SDL_Joystick* j = Pad(pad)) SDL_JoystickSetVirtualHat(j, hat, static_cast<Uint8>(bits));
}

void DetachVirtualPad(int pad) {
  SDL_Joystick* j = Pad(pad);
  if (!j) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(j);
  // SDL detaches by device index, not by instance ID, so this searches the current device list for
  // the index that matches this pad's ID.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  SDL_JoystickClose(j);
  Pads()[pad] = nullptr;
}
