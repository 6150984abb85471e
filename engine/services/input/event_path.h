// The input service's one event path and the state tables it fills. Sources
// (the SDL event reader, the script player) post events into it; the sink (the
// recorder, while recording) is handed each event once the tables took it; the
// facade (input.cpp) reads the tables and drives the pumps. The path calls none
// of them back. Nothing outside engine/services uses it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/input/input_event.h"

constexpr int kJoyPorts = 4;
constexpr int kJoyAxes = 6;     // X, Y, Z, R, U, V
constexpr int kJoyButtons = 32;
constexpr int kCharQueueSize = 256;
// Windows keeps a generic code for Shift, Control and Alt held on either side
// (16, 17, 18) beside the sides' own (160..165).
constexpr int kShift = 16, kAlt = 18;
constexpr int kLeftShift = 160;

inline bool ValidKey(int key) { return key >= 1 && key <= 255; }
inline bool ValidButton(int button) { return button >= 1 && button <= 3; }
inline bool ValidPort(int port) { return port >= 0 && port < kJoyPorts; }

// Which pump an event came in: the flip's own (kFlipPump), or the n-th idle
// pump since that flip (from 1).
constexpr long kFlipPump = 0;
struct EventStamp {
  long frame = 0;        // flips made before it
  long pump = kFlipPump;
  bool inPump = false;   // posted while a pump read its sources
};
// A listener on the path.
using InputSink = void (*)(const InputEvent& event, const EventStamp& stamp);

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
  bool inPump = false;
  long idlePumps = 0;      // pumps since the last flip's own
  int frameLimit = -1;
  bool sdlUp = false;
  InputSink sink = nullptr;
};
InputState& Input();

// The event path: the tables take the event, then the sink is handed it.
void PostToEventPath(const InputEvent& event);
// The tables only, without the sink (for requests the run makes itself,
// such as the close of --frames).
void ApplyInputEvent(const InputEvent& event);
// The stamp of an event posted now; outside any pump it replays at the next.
EventStamp CurrentStamp();
// Latin-1 codes of UTF-8 text; characters above 255 are dropped, and bytes
// that are not UTF-8 are taken as Latin-1 themselves.
std::vector<int> Latin1Codes(const std::string& utf8);
