// SDL's virtual joysticks, so tests can plug, move and unplug a pad through
// the same SDL path a real one takes.
#pragma once

// Plugs in a pad (mapped as a game controller, or a raw joystick); returns
// a handle for the calls below, or -1 when SDL cannot make one. The SDL
// joystick subsystem must be up (InitInputService(true)).
int AttachVirtualPad(bool controller, int axes, int buttons, int hats);
// Raw SDL axis, button and hat numbering of the device; value -1..1.
void SetVirtualPadAxis(int pad, int axis, float value);
void SetVirtualPadButton(int pad, int button, bool down);
// SDL hat bits: 1 up, 2 right, 4 down, 8 left.
void SetVirtualPadHat(int pad, int hat, int bits);
// Unplugs the pad.
void DetachVirtualPad(int pad);
