// The SDL side of the input service: keyboard, mouse, window and joystick
// events read from SDL and posted as InputEvents.
#pragma once

// Starts SDL's event and joystick subsystems and opens the pads already
// plugged in; false when SDL's events cannot start.
bool InitSdlInput();
void ShutdownSdlInput();
// Reads every pending SDL event and posts what changed.
void PumpSdlEvents();
// A script claims this port: a real pad on it moves to a free port.
void MoveSdlJoystickOff(int port);
// Posts the state of every open pad again (after the state tables were reset).
void ResyncSdlJoysticks();
void WarpSdlMouse(float windowX, float windowY);
void ShowSdlCursor(bool show);
// Windows virtual-key code of an SDL key (scancode and keycode), 0 for none.
int VirtualKeyFromSdl(int scancode, int keycode);
