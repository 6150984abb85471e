// The input service's facade: the queries read the tables the event path
// fills; the pumps drive the sources (SDL, the script) that post into it; a
// recording puts the recorder on the path as its sink.
#include "engine/services/input.h"

#include <algorithm>
#include <cstdio>

#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input/event_path.h"
#include "engine/services/input/recorder.h"
#include "engine/services/input/script.h"
#include "engine/services/input/sdl_input.h"
#include "engine/services/input_internal.h"
#include "engine/services/platform.h"
#include "engine/services/quit_signal.h"

namespace {

// Ten seconds of waiting for input without a flip (idle pumps sleep 1 ms).
constexpr long kStuckIdlePumps = 10000;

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
    PostToEventPath(added);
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
  bool flipPump = in.flipBatch;
  if (!flipPump) ++in.idlePumps;
  in.inPump = true;
  if (!flipPump && Script().loaded) {
    bool moved = DeliverIdleBatch(in.flipCount, in.idlePumps) > 0;
    if (!moved && idleWait) DeliverNextBatch(in.flipCount);
  }
  if (in.sdlUp) PumpSdlEvents();
  if (QuitSignal() != 0) TakeQuitSignal();
  RecordMouse(in.flipCount, CurrentStamp().pump, in.mouseX, in.mouseY);
  in.inPump = false;
  in.flipBatch = false;
}

}  // namespace

void PostInputEvent(const InputEvent& event) { PostToEventPath(event); }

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
  bool stuck = Input().frameLimit >= 0 && Input().idlePumps >= kStuckIdlePumps;
  if (FrameLimitReached() || stuck) PostCloseRequest();
  PumpOnce(true);
  Delay(1);
}

void OnFlip(long flipCount) {
  InputState& in = Input();
  in.flipCount = flipCount;
  in.flipBatch = true;
  in.idlePumps = 0;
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
    std::fprintf(stderr, "%s: input script %s\n", GetPlatformOptions().programName.c_str(),
                 message.c_str());
  }
  return false;
}

bool StartInputRecording(const std::string& path) {
  if (!OpenRecording(path)) {
    std::fprintf(stderr, "%s: cannot write the recording %s\n",
                 GetPlatformOptions().programName.c_str(), path.c_str());
    return false;
  }
  Input().sink = RecorderSink;
  RecordCurrentState();
  return true;
}

void StopInputRecording() {
  Input().sink = nullptr;
  CloseRecording();
}

bool ScriptedSeed(int& seed) {
  if (!PopScriptSeed(Input().flipCount, seed)) return false;
  RecordSeed(seed);  // a replay that records writes the same play again
  return true;
}

void RecordSeed(int seed) { RecordSeedLine(Input().flipCount, seed); }

void RecordRunFact(const std::string& verb, const std::vector<int>& values, long frame) {
  std::string line = verb;
  for (int value : values) line.append(" ").append(std::to_string(value));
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
