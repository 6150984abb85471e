// The one event path: each event changes the state tables, then goes to the
// sink. Window-system events, script events and the close requests of
// --frames all arrive here.
#include "engine/services/input/event_path.h"

#include <algorithm>

namespace {

// Applies each input event to the shared state tables and then, through PostToEventPath, hands it
// to the sink with a stamp saying which frame and pump it came in. ApplyInputEvent routes by type.
// Key events update down flags and hit counts, and the generic Shift, Control and Alt codes are
// derived from the side-specific pairs. Text and four control keys fill the character queue,
// mouse, close and focus events set their own fields, and all remaining types go to the joystick
// handler. The tables live in one function-local static that every caller shares, and calling
// ApplyInputEvent alone skips the sink.
void SetKey(int key, bool down) {
  InputState& in = Input();
  if (down && !in.keyDown[key]) ++in.keyHits[key];
  in.keyDown[key] = down;
}

void UpdateGenericModifiers() {
  InputState& in = Input();
  for (int i = 0; i < 3; ++i) {
    // Maps the pairs 160/161, 162/163 and 164/165 onto 16, 17 and 18. For example, i = 1 gives
    // left = 162 and the generic code 17, which is down while either side is held.
    int left = kLeftShift + 2 * i;
    SetKey(kShift + i, in.keyDown[left] || in.keyDown[left + 1]);
  }
}

// The keys whose presses type a control character, as they do on Windows.
void QueueControlChar(int key) {
  InputState& in = Input();
  // Only codes 8, 9, 13 and 27 queue a character. Once the queue holds kCharQueueSize codes,
  // further ones are dropped.
  if ((key == 8 || key == 9 || key == 13 || key == 27) && in.chars.size() < kCharQueueSize)
    in.chars.push_back(key);
}

void ApplyJoyEvent(const InputEvent& e) {
  if (!ValidPort(e.port)) return;
  JoyPortState& joy = Input().joys[e.port];
  if (e.type == InputEventType::JoyAdded) {
    // Connecting resets the port to its defaults but carries the scripted flag across the reset.
    bool scripted = joy.scripted;
    joy = JoyPortState{};
    joy.scripted = scripted;
    joy.connected = true;
    joy.name = e.text;
    int buttons = std::clamp(e.code, 0, kJoyButtons);
    // The clamped count becomes a mask of that many low bits, so 5 buttons give 31. A count of 32
    // would overflow the shift, so it gives -1, which has all bits set.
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
    // Any negative hat value is stored as -1; other values are kept as given.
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

}  // namespace

InputState& Input() {
  static InputState state;
  return state;
}

// Decodes one UTF-8 sequence at a time: the lead byte sets the length (1 to 4) and its payload
// bits, and each continuation byte shifts in six more. For example, C3 A9 gives (0x03 << 6) | 0x29
// = 233.
std::vector<int> Latin1Codes(const std::string& utf8) {
  std::vector<int> codes;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte, a sequence cut off by the end of the text, or a bad continuation byte below
    // all fall to the byte-by-byte path.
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
      // Only the six codes 160..165 need the generic modifier codes recomputed.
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

void PostToEventPath(const InputEvent& event) {
  ApplyInputEvent(event);
  InputState& in = Input();
  // The tables take the event before the sink sees it, so a sink that reads state finds the event
  // already applied.
  if (in.sink) in.sink(event, CurrentStamp());
}

EventStamp CurrentStamp() {
  const InputState& in = Input();
  EventStamp stamp;
  stamp.frame = in.flipCount;
  stamp.inPump = in.inPump;
  if (in.flipBatch) {
    stamp.pump = kFlipPump;
  } else {
    // An event posted outside a pump is stamped with the next idle pump's number; inside a pump it
    // keeps the current count.
    stamp.pump = in.inPump ? in.idlePumps : in.idlePumps + 1;
  }
  return stamp;
}
