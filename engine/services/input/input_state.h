// The input service's state tables, shared by the event path (input.cpp), the
// SDL event reader and the script player. Nothing outside engine/services uses it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/input.h"

constexpr int kJoyPorts = 4;
constexpr int kJoyAxes = 6;     // X, Y, Z, R, U, V
constexpr int kJoyButtons = 32;
constexpr int kCharQueueSize = 256;

struct JoyPortState {
  bool connected = false;
  bool scripted = false;  // the script drives this port; real pads keep off it
  std::string name;
  int buttonCaps = 0;
  float axes[kJoyAxes] = {};
  float hat = -1;
  uint32_t buttons = 0;
};

struct InputState {
  bool keyDown[256] = {};
  int keyHits[256] = {};
  std::deque<int> chars;  // Latin-1 codes
  bool mouseDown[4] = {};
  int mouseHits[4] = {};
  float mouseX = 0, mouseY = 0;
  bool cursorHidden = false;
  int terminate = 0;
  int focusLost = 0;
  JoyPortState joys[kJoyPorts];
  long flipCount = 0;
  bool flipBatch = false;  // from OnFlip to the end of the pump that follows it
  int frameLimit = -1;
  bool sdlUp = false;
};
InputState& Input();

// The event path without the recorder (for requests the run makes itself,
// such as the close of --frames).
void ApplyInputEvent(const InputEvent& event);
// Latin-1 codes of UTF-8 text; characters above 255 are dropped, and bytes
// that are not UTF-8 are taken as Latin-1 themselves.
std::vector<int> Latin1Codes(const std::string& utf8);
