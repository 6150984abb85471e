// The input service: one event path (PostInputEvent) fills the state tables
// that the queries read. Window-system events, script events and the close
// requests of --frames all arrive through it, and the recorder listens to it.
#include "engine/services/input.h"

#include <algorithm>
#include <cstdio>

#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input/input_state.h"
#include "engine/services/input/recorder.h"
#include "engine/services/input/script.h"
#include "engine/services/input/sdl_input.h"
#include "engine/services/input_internal.h"
#include "engine/services/quit_signal.h"

namespace {

// Windows keeps a generic code for Shift, Control and Alt held on either side:
// 16, 17 and 18.
constexpr int kShift = 16, kAlt = 18;
constexpr int kLeftShift = 160;
// Ten seconds of waiting for input without a flip (idle pumps sleep 1 ms).
constexpr long kStuckIdlePumps = 10000;

struct PumpState {
  bool inPump = false;
  long idlePumps = 0;  // pumps since the last flip's own
};
PumpState& Pump() {
  static PumpState state;
  return state;
}

// The pump an event belongs to, for the recorder: an event posted outside
// any pump replays at the next one.
long CurrentPump() {
  const PumpState& pump = Pump();
  if (Input().flipBatch) return kFlipPump;
  return pump.inPump ? pump.idlePumps : pump.idlePumps + 1;
}

bool ValidKey(int key) { return key >= 1 && key <= 255; }
bool ValidButton(int button) { return button >= 1 && button <= 3; }
bool ValidPort(int port) { return port >= 0 && port < kJoyPorts; }

void SetKey(int key, bool down) {
  InputState& in = Input();
  if (down && !in.keyDown[key]) ++in.keyHits[key];
  in.keyDown[key] = down;
}

void UpdateGenericModifiers() {
  InputState& in = Input();
  for (int i = 0; i < 3; ++i) {
    int left = kLeftShift + 2 * i;
    SetKey(kShift + i, in.keyDown[left] || in.keyDown[left + 1]);
  }
}

// The keys whose presses type a control character, as they do on Windows.
void QueueControlChar(int key) {
  InputState& in = Input();
  if ((key == 8 || key == 9 || key == 13 || key == 27) && in.chars.size() < kCharQueueSize)
    in.chars.push_back(key);
}

void ApplyJoyEvent(const InputEvent& e) {
  if (!ValidPort(e.port)) return;
  JoyPortState& joy = Input().joys[e.port];
  if (e.type == InputEventType::JoyAdded) {
    bool scripted = joy.scripted;
    joy = JoyPortState{};
    joy.scripted = scripted;
    joy.connected = true;
    joy.name = e.text;
    int buttons = std::clamp(e.code, 0, kJoyButtons);
    joy.buttonCaps = buttons >= 32 ? -1 : static_cast<int>((1u << buttons) - 1);
    return;
  }
  if (e.type == InputEventType::JoyRemoved) {
    bool scripted = joy.scripted;
    joy = JoyPortState{};
    joy.scripted = scripted;
    return;
  }
  // An unplugged port stays centred and released whatever arrives for it.
  if (!joy.connected) return;
  switch (e.type) {
    case InputEventType::JoyAxis:
      if (e.code >= 0 && e.code < kJoyAxes) joy.axes[e.code] = std::clamp(e.x, -1.0f, 1.0f);
      break;
    case InputEventType::JoyHat: joy.hat = e.x < 0 ? -1.0f : e.x; break;
    case InputEventType::JoyButtonDown:
      if (e.code >= 0 && e.code < kJoyButtons) joy.buttons |= 1u << e.code;
      break;
    case InputEventType::JoyButtonUp:
      if (e.code >= 0 && e.code < kJoyButtons) joy.buttons &= ~(1u << e.code);
      break;
    default: break;
  }
}

float JoyAxis(int port, int axis) {
  if (!ValidPort(port)) return 0;
  return Input().joys[port].axes[axis];
}

// Ports that the script names are its own; a port it plugs in only later
// starts empty, every other one holds a pad from the start.
void ClaimScriptPorts() {
  InputState& in = Input();
  const std::vector<ScriptItem>& items = Script().script.items;
  for (int port = 0; port < kJoyPorts; ++port) {
    const ScriptItem* first = nullptr;
    int topButton = 15;
    for (const ScriptItem& item : items) {
      const InputEvent& e = item.event;
      bool joyEvent = e.type >= InputEventType::JoyAxis && e.type <= InputEventType::JoyRemoved;
      if (item.idle || !joyEvent || e.port != port) continue;
      if (!first) first = &item;
      if (e.type == InputEventType::JoyButtonDown || e.type == InputEventType::JoyButtonUp)
        topButton = std::max(topButton, e.code);
    }
    if (!first) continue;
    if (!in.joys[port].scripted) {
      MoveSdlJoystickOff(port);
      in.joys[port].scripted = true;
    }
    if (first->event.type == InputEventType::JoyAdded || in.joys[port].connected) continue;
    InputEvent added;
    added.type = InputEventType::JoyAdded;
    added.port = port;
    added.code = topButton + 1;
    added.text = "Scripted Joystick";
    PostInputEvent(added);
  }
}

// The state a recording starts from, so that its replay starts the same way.
void RecordCurrentState() {
  InputState& in = Input();
  long frame = in.flipCount;
  for (int port = 0; port < kJoyPorts; ++port) {
    const JoyPortState& joy = in.joys[port];
    if (!joy.connected) continue;
    InputEvent e;
    e.port = port;
    e.type = InputEventType::JoyAdded;
    e.text = joy.name;
    e.code = 0;
    while (e.code < kJoyButtons && (static_cast<uint32_t>(joy.buttonCaps) >> e.code & 1)) ++e.code;
    RecordEvent(frame, kFlipPump, e);
    e.type = InputEventType::JoyAxis;
    for (int axis = 0; axis < kJoyAxes; ++axis) {
      e.code = axis;
      e.x = joy.axes[axis];
      if (e.x != 0) RecordEvent(frame, kFlipPump, e);
    }
    if (joy.hat != -1.0f) {
      e.type = InputEventType::JoyHat;
      e.x = joy.hat;
      RecordEvent(frame, kFlipPump, e);
    }
    e.type = InputEventType::JoyButtonDown;
    for (int b = 0; b < kJoyButtons; ++b) {
      e.code = b;
      if (joy.buttons >> b & 1) RecordEvent(frame, kFlipPump, e);
    }
  }
  RecordMouse(frame, kFlipPump, in.mouseX, in.mouseY);
  // Keys and buttons a script held from its first frame went down before the
  // recording began.
  InputEvent e;
  e.type = InputEventType::KeyDown;
  for (int key = 4; key < 256; ++key) {  // 1..3 are the mouse buttons' codes
    bool generic = key >= kShift && key <= kAlt;
    bool fromSides = generic && (in.keyDown[kLeftShift + 2 * (key - kShift)] ||
                                 in.keyDown[kLeftShift + 2 * (key - kShift) + 1]);
    e.code = key;
    if (in.keyDown[key] && !fromSides) RecordEvent(frame, kFlipPump, e);
  }
  e.type = InputEventType::MouseDown;
  for (int button = 1; button <= 3; ++button) {
    e.code = button;
    if (in.mouseDown[button]) RecordEvent(frame, kFlipPump, e);
  }
}

void PostCloseRequest() {
  InputEvent close;
  close.type = InputEventType::Close;
  ApplyInputEvent(close);  // the option's own request, not the player's
}

bool FrameLimitReached() {
  const InputState& in = Input();
  return in.frameLimit >= 0 && in.flipCount >= in.frameLimit;
}

// The system asked the program to end: a close is requested, and nothing
// stays held, so that no screen waiting for a release holds the closing up.
void TakeQuitSignal() {
  InputState& in = Input();
  std::fill(std::begin(in.keyDown), std::end(in.keyDown), false);
  std::fill(std::begin(in.mouseDown), std::end(in.mouseDown), false);
  for (JoyPortState& joy : in.joys) {
    std::fill(std::begin(joy.axes), std::end(joy.axes), 0.0f);
    joy.hat = -1;
    joy.buttons = 0;
  }
  in.terminate = 1;
}

// One pump. An idle wait's pump lets the script's time pass when nothing
// else is due, so a screen waiting for a key without flipping moves on.
void PumpOnce(bool idleWait) {
  InputState& in = Input();
  PumpState& pump = Pump();
  bool flipPump = in.flipBatch;
  if (!flipPump) ++pump.idlePumps;
  pump.inPump = true;
  if (!flipPump && Script().loaded) {
    bool moved = DeliverIdleBatch(in.flipCount, pump.idlePumps) > 0;
    if (!moved && idleWait) DeliverNextBatch(in.flipCount);
  }
  if (in.sdlUp) PumpSdlEvents();
  if (QuitSignal() != 0) TakeQuitSignal();
  RecordMouse(in.flipCount, CurrentPump(), in.mouseX, in.mouseY);
  pump.inPump = false;
  in.flipBatch = false;
}

}  // namespace

InputState& Input() {
  static InputState state;
  return state;
}

std::vector<int> Latin1Codes(const std::string& utf8) {
  std::vector<int> codes;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = length > 0 && i + length <= utf8.size();
    int code = length <= 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; valid && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    if (!valid) {
      if (c) codes.push_back(c);  // not UTF-8: the byte itself
      ++i;
      continue;
    }
    // 0 would read as an empty queue.
    if (code > 0 && code <= 255) codes.push_back(code);
    i += length;
  }
  return codes;
}

void ApplyInputEvent(const InputEvent& e) {
  InputState& in = Input();
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      if (!ValidKey(e.code)) return;
      bool down = e.type == InputEventType::KeyDown;
      if (down) QueueControlChar(e.code);
      SetKey(e.code, down);
      if (e.code >= kLeftShift && e.code <= kLeftShift + 5) UpdateGenericModifiers();
      return;
    }
    case InputEventType::Text:
      for (int code : Latin1Codes(e.text)) {
        if (in.chars.size() >= kCharQueueSize) break;
        in.chars.push_back(code);
      }
      return;
    case InputEventType::MouseMove:
      in.mouseX = e.x;
      in.mouseY = e.y;
      return;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp: {
      if (!ValidButton(e.code)) return;
      bool down = e.type == InputEventType::MouseDown;
      if (down && !in.mouseDown[e.code]) ++in.mouseHits[e.code];
      in.mouseDown[e.code] = down;
      return;
    }
    case InputEventType::Close: in.terminate = 1; return;
    case InputEventType::FocusLost: in.focusLost = 1; return;
    default: ApplyJoyEvent(e); return;
  }
}

void PostInputEvent(const InputEvent& event) {
  ApplyInputEvent(event);
  // Within a pump the pointer is written once, where it ended up.
  bool coalesced = event.type == InputEventType::MouseMove && Pump().inPump;
  if (!coalesced) RecordEvent(Input().flipCount, CurrentPump(), event);
}

// --- keyboard ---

int KeyDown(int key) { return ValidKey(key) && Input().keyDown[key] ? 1 : 0; }

int KeyHit(int key) {
  if (!ValidKey(key)) return 0;
  int hits = Input().keyHits[key];
  Input().keyHits[key] = 0;
  return hits;
}

int GetChar() {
  InputState& in = Input();
  if (in.chars.empty()) return 0;
  int code = in.chars.front();
  in.chars.pop_front();
  return code;
}

void FlushKeys() {
  InputState& in = Input();
  std::fill(std::begin(in.keyDown), std::end(in.keyDown), false);
  std::fill(std::begin(in.keyHits), std::end(in.keyHits), 0);
  in.chars.clear();
}

// --- mouse ---

int MouseDown(int button) { return ValidButton(button) && Input().mouseDown[button] ? 1 : 0; }

int MouseHit(int button) {
  if (!ValidButton(button)) return 0;
  int hits = Input().mouseHits[button];
  Input().mouseHits[button] = 0;
  return hits;
}

void FlushMouse() {
  InputState& in = Input();
  std::fill(std::begin(in.mouseDown), std::end(in.mouseDown), false);
  std::fill(std::begin(in.mouseHits), std::end(in.mouseHits), 0);
}

float VirtualMouseX() { return Input().mouseX; }
float VirtualMouseY() { return Input().mouseY; }

void MoveMouse(float x, float y) {
  InputState& in = Input();
  in.mouseX = x;
  in.mouseY = y;
  NoteMouse(x, y);  // the game moved it, not the player: replays do the same
  if (in.sdlUp && GraphicsOpen()) {
    float wx = 0, wy = 0;
    VirtualToWindow(x, y, wx, wy);
    WarpSdlMouse(wx, wy);
  }
}

void HideMouse() {
  Input().cursorHidden = true;
  if (Input().sdlUp) ShowSdlCursor(false);
}

void ShowMouse() {
  Input().cursorHidden = false;
  if (Input().sdlUp) ShowSdlCursor(true);
}

int AppTerminate() {
  int asked = Input().terminate;
  Input().terminate = 0;
  return asked;
}

int FocusLost() {
  int lost = Input().focusLost;
  Input().focusLost = 0;
  return lost;
}

// --- joysticks ---

int JoyCount() {
  for (int port = kJoyPorts - 1; port >= 0; --port)
    if (Input().joys[port].connected) return port + 1;
  return 0;
}

int JoyConnected(int port) { return ValidPort(port) && Input().joys[port].connected ? 1 : 0; }

std::string JoyName(int port) { return ValidPort(port) ? Input().joys[port].name : ""; }

int JoyButtonCaps(int port) { return ValidPort(port) ? Input().joys[port].buttonCaps : 0; }

int JoyDown(int button, int port) {
  if (!ValidPort(port) || button < 0 || button >= kJoyButtons) return 0;
  return Input().joys[port].buttons >> button & 1;
}

float JoyX(int port) { return JoyAxis(port, 0); }
float JoyY(int port) { return JoyAxis(port, 1); }
float JoyZ(int port) { return JoyAxis(port, 2); }
float JoyR(int port) { return JoyAxis(port, 3); }
float JoyU(int port) { return JoyAxis(port, 4); }
float JoyV(int port) { return JoyAxis(port, 5); }
float JoyHat(int port) { return ValidPort(port) ? Input().joys[port].hat : -1.0f; }

// --- pumping ---

void PumpEvents() { PumpOnce(false); }

void IdleWait() {
  // A run with a frame limit also ends when it waits for ever before the
  // limit, e.g. on a key that a finished script left held.
  bool stuck = Input().frameLimit >= 0 && Pump().idlePumps >= kStuckIdlePumps;
  if (FrameLimitReached() || stuck) PostCloseRequest();
  PumpOnce(true);
  Delay(1);
}

void OnFlip(long flipCount) {
  InputState& in = Input();
  in.flipCount = flipCount;
  in.flipBatch = true;
  Pump().idlePumps = 0;
  if (Script().loaded) DeliverDueEvents(flipCount);
  if (FrameLimitReached()) PostCloseRequest();
}

void SetFrameLimit(int frames) { Input().frameLimit = frames; }

// --- scripts and recordings ---

bool ParseInputScript(const std::string& text, std::string* why) {
  ParsedScript parsed;
  if (!ParseScriptText(text, parsed, why)) return false;
  InstallScript(std::move(parsed));
  ClaimScriptPorts();
  // Frame 0 is before the first flip: those events are there from the start.
  DeliverDueEvents(Input().flipCount);
  return true;
}

bool LoadInputScript(const std::string& path, std::string* why) {
  std::string text, problem;
  bool ok = ReadAllBytes(path, text);
  if (!ok) {
    problem = "cannot read the file";
  } else {
    ok = ParseInputScript(text, &problem);
  }
  if (ok) return true;
  std::string message = path + ": " + problem;
  if (why) {
    *why = message;
  } else {
    std::fprintf(stderr, "zanku: input script %s\n", message.c_str());
  }
  return false;
}

bool StartInputRecording(const std::string& path) {
  if (!OpenRecording(path)) {
    std::fprintf(stderr, "zanku: cannot write the recording %s\n", path.c_str());
    return false;
  }
  RecordCurrentState();
  return true;
}

void StopInputRecording() { CloseRecording(); }

bool ScriptedSeed(int& seed) {
  if (!PopScriptSeed(Input().flipCount, seed)) return false;
  RecordSeed(seed);  // a replay that records writes the same play again
  return true;
}

void RecordSeed(int seed) { RecordSeedLine(Input().flipCount, seed); }

void RecordRunFact(const std::string& verb, const std::vector<int>& values, long frame) {
  std::string line = verb;
  for (int value : values) line += " " + std::to_string(value);
  RecordFactLine(frame, line);
}

bool ReplayRunFact(const std::string& verb, std::vector<int>& values) {
  return PopScriptFact(verb, Input().flipCount, values);
}

bool ScriptHasRunFact(const std::string& verb) {
  const ScriptQueue& q = Script();
  if (!q.loaded) return false;
  for (const ScriptFact& fact : q.script.facts)
    if (fact.verb == verb) return true;
  return false;
}

long FlipsSoFar() { return Input().flipCount; }

void ResetInput() {
  CloseRecording();
  ClearScript();
  InputState& in = Input();
  bool sdlUp = in.sdlUp;
  in = InputState{};
  in.sdlUp = sdlUp;
  Pump() = PumpState{};
  if (sdlUp) ResyncSdlJoysticks();
}

// --- start and end ---

void InitInputService(bool useSdl) {
  InputState& in = Input();
  if (useSdl && !in.sdlUp) in.sdlUp = InitSdlInput();
}

void ShutdownInputService() {
  InputState& in = Input();
  if (in.sdlUp) ShutdownSdlInput();
  in.sdlUp = false;
}
