// One input event: what a device, a script or the run itself tells the input
// service, and what the recorder writes down.
#pragma once
#include <string>

enum class InputEventType {
  KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, JoyAxis, JoyHat, JoyButtonDown,
  JoyButtonUp, JoyAdded, JoyRemoved, Close, FocusLost
};
struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  int code = 0;        // key code, mouse button, joystick axis (0 X .. 5 V), button,
                       // or the button count of an added joystick
  int port = 0;        // joystick port
  float x = 0, y = 0;  // mouse position (virtual), axis or hat value in x
  std::string text;    // typed characters (UTF-8), or an added joystick's name
};
