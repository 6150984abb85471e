// Reading, playing and writing input scripts.
#include "engine/services/input/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/input/event_path.h"
#include "engine/services/input/key_names.h"

namespace {

// Parses input-script text into lists of events, seeds and run facts, plays them back onto the
// event path by frame and idle pump, and formats events back into script lines for the recorder.
// ParseScriptText strips comments, reads each line's frame, and hands the verb and its words to
// LineParser; facts and seeds go to lists of their own. InstallScript places a parsed script in
// the single ScriptQueue. The Deliver functions only ever move its next index forward, and idle
// markers split a frame's events into batches. Seeds and facts are popped separately once their
// frame is reached.
const char kAxisLetters[kJoyAxes + 1] = "XYZRUV";

// Facts of the recorded run and how many whole numbers each takes.
struct FactVerb {
  const char* verb;
  size_t count;
};
// Each fact verb takes exactly this many values. ParseScriptText checks these verbs before any
// event verb.
constexpr FactVerb kFactVerbs[] = {
    {"slowsystem", 1}, {"binding", 2}, {"widescreen", 1}, {"enginetest", 5}};

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Runs of whitespace yield no empty words, so leading, trailing and repeated spaces are
    // ignored.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

template <typename T>
bool ParseNumber(const std::string& word, T& value) {
  const char* end = word.data() + word.size();
  auto result = std::from_chars(word.data(), end, value);
  // The whole word must be consumed, so "12x", or "3.5" read as an int, fails rather than yielding
  // 12 or 3.
  return result.ec == std::errc() && result.ptr == end;
}

bool ParseFloat(const std::string& word, float& value) {
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library reads no floats with from_chars; strtof
  // reads the same decimal words once the forms only it takes (a plus sign,
  // hexadecimal) are turned away.
  if (word.empty() || word[0] == '+' || word.find_first_of("xXpP") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtof(word.c_str(), &end);
  if (end != word.c_str() + word.size()) return false;
#else
  if (!ParseNumber(word, value)) return false;
#endif
  // Infinities and NaN are refused even when the text parses, so only finite values reach
  // positions, axes and hats.
  return std::isfinite(value);
}

bool AllDigits(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(),
                                      [](unsigned char c) { return std::isdigit(c); });
}

// Codes below 0x80 stay one byte. Codes up to 0xFF, the most two hex digits give, become two
// bytes, so 0xE9 gives C3 A9.
void AppendUtf8(std::string& out, int code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "\#" a hash, "\\" a backslash, "\xHH" the character of that Latin-1 code;
// any other backslash stays as it is.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      char n = text[i + 1];
      if (n == '#' || n == '\\') {
        out += n;
        ++i;
        continue;
      }
      // Both hex digits must be present and valid. "\x4" at the end of the text, or "\xG1", falls
      // through and keeps the backslash as text.
      if (n == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
          HexDigit(text[i + 3]) >= 0) {
        AppendUtf8(out, HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
        i += 3;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// The line without its comment; a backslash escapes the character after it.
std::string StripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // The escaped character is skipped, so "\#" does not start a comment; Unescape later turns
      // it into a hash.
      ++i;
    } else if (line[i] == '#') {
      return line.substr(0, i);
    }
  }
  return line;
}

// The text after its first n words, without the spaces before the next.
std::string After(const std::string& text, size_t n) {
  // For example, After("12 press  Page Up", 1) gives "press  Page Up", and taking one more word
  // off that gives "Page Up".
  size_t i = text.find_first_not_of(" \t");
  for (; n > 0 && i != std::string::npos; --n) {
    i = text.find_first_of(" \t", i);
    if (i != std::string::npos) i = text.find_first_not_of(" \t", i);
  }
  return i == std::string::npos ? "" : text.substr(i);
}

std::string TrimRight(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

struct LineParser {
  std::vector<std::string> words;  // verb and its arguments
  std::string rest;                // everything after the verb and one separator
  std::string error;

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  bool Args(size_t count) {
    // words holds the verb first, so the argument count is one less than its size.
    if (words.size() - 1 == count) return true;
    return Fail(words[0] + " takes " + std::to_string(count) + " argument" +
                (count == 1 ? "" : "s"));
  }
  bool Key(int& code) {
    if (rest.empty()) return Fail(words[0] + " needs a key");
    // Text made only of digits is always read as a code, never as a name. The keys named "0".."9"
    // must therefore be written as their numbers, and codes 1..3 are refused because they are
    // mouse buttons.
    if (AllDigits(rest)) {
      if (!ParseNumber(rest, code) || code < 4 || code > 255)
        return Fail("key code " + rest + " is outside 4..255");
      return true;
    }
    code = KeyboardKeyCode(rest);
    // Names such as "Left Mousebutton" resolve to 1..3 and are turned away here.
    if (code >= 1 && code <= 3) return Fail("mouse buttons use mousedown and mouseup");
    return code ? true : Fail("unknown key '" + rest + "'");
  }
  bool Float(const std::string& word, float& value) {
    return ParseFloat(word, value) ? true : Fail("bad number '" + word + "'");
  }
  bool Int(const std::string& word, int& value, int low, int high, const char* what) {
    if (!ParseNumber(word, value)) return Fail("bad number '" + word + "'");
    if (value < low || value > high)
      return Fail(std::string(what) + " must be " + std::to_string(low) + ".." +
                  std::to_string(high));
    return true;
  }

  bool Joy(InputEvent& e) {
    if (words.size() < 3) return Fail("joy needs a port and what changed");
    if (!Int(words[1], e.port, 0, kJoyPorts - 1, "joystick port")) return false;
    const std::string& what = words[2];
    if (what == "axis") {
      if (words.size() != 5) return Fail("joy axis takes an axis letter and a value");
      const char* letter = nullptr;
      if (words[3].size() == 1)
        letter = std::strchr(kAxisLetters,
                             std::toupper(static_cast<unsigned char>(words[3][0])));
      // A letter is upper-cased before the search, so "x" equals "X". strchr also matches the
      // array's terminating zero, which the !*letter test rejects.
      if (!letter || !*letter) return Fail("axis must be one of X Y Z R U V");
      e.type = InputEventType::JoyAxis;
      // The letter's index in "XYZRUV" is the axis code, so "R" gives 3.
      e.code = static_cast<int>(letter - kAxisLetters);
      if (!Float(words[4], e.x)) return false;
      e.x = std::clamp(e.x, -1.0f, 1.0f);
      return true;
    }
    if (what == "hat") {
      if (words.size() != 4) return Fail("joy hat takes one value");
      e.type = InputEventType::JoyHat;
      if (!Float(words[3], e.x)) return false;
      // Only -1 or values in [0, 1) are accepted, so 1.0 is refused.
      if (e.x != -1.0f && (e.x < 0 || e.x >= 1)) return Fail("hat must be -1 or 0 up to 1");
      return true;
    }
    if (what == "button") {
      if (words.size() != 5) return Fail("joy button takes a number and down or up");
      if (!Int(words[3], e.code, 0, kJoyButtons - 1, "button")) return false;
      if (words[4] == "down") {
        e.type = InputEventType::JoyButtonDown;
      } else if (words[4] == "up") {
        e.type = InputEventType::JoyButtonUp;
      } else {
        return Fail("button state must be down or up");
      }
      return true;
    }
    if (what == "connect") {
      e.type = InputEventType::JoyAdded;
      // Without a count a scripted pad gets 16 buttons. Any fourth word is read as the count, so a
      // name can only follow a count.
      e.code = 16;
      if (words.size() >= 4 && !Int(words[3], e.code, 1, kJoyButtons, "button count"))
        return false;
      // The name is everything after the count, or after "connect" when there is no count, with
      // its inner spaces kept. An empty name becomes the default, so a pad always has one.
      std::string name = After(rest, words.size() >= 4 ? 3 : 2);
      e.text = name.empty() ? "Scripted Joystick" : Unescape(name);
      return true;
    }
    if (what == "disconnect") {
      if (words.size() != 3) return Fail("joy disconnect takes no more arguments");
      e.type = InputEventType::JoyRemoved;
      return true;
    }
    return Fail("joy changes axis, hat, button, connect or disconnect, not '" + what + "'");
  }

  // A fact line: the verb and whole numbers from 0; false with error set.
  bool Fact(size_t count, ScriptFact& fact) {
    if (!Args(count)) return false;
    fact.verb = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
      int value = 0;
      // Every value must parse whole and be non-negative. The verb is kept so that PopScriptFact
      // can match it later.
      if (!ParseNumber(words[i], value) || value < 0)
        return Fail(words[0] + " takes whole numbers from 0, not '" + words[i] + "'");
      fact.values.push_back(value);
    }
    return true;
  }

  // Fills the item (or the seed); false with error set.
  bool Parse(ScriptItem& item, bool& isSeed, int& seed) {
    const std::string& verb = words[0];
    InputEvent& e = item.event;
    isSeed = false;
    if (verb == "press" || verb == "release") {
      e.type = verb == "press" ? InputEventType::KeyDown : InputEventType::KeyUp;
      return Key(e.code);
    }
    if (verb == "type") {
      if (rest.empty()) return Fail("type needs text");
      e.type = InputEventType::Text;
      e.text = Unescape(rest);
      return true;
    }
    if (verb == "mouse") {
      e.type = InputEventType::MouseMove;
      return Args(2) && Float(words[1], e.x) && Float(words[2], e.y);
    }
    if (verb == "mousedown" || verb == "mouseup") {
      e.type = verb == "mousedown" ? InputEventType::MouseDown : InputEventType::MouseUp;
      return Args(1) && Int(words[1], e.code, 1, 3, "mouse button");
    }
    if (verb == "joy") return Joy(e);
    if (verb == "idle") {
      // An idle marker becomes an item of its own, flagged idle, and carries the pump number it
      // opens; a negative pump is refused.
      item.idle = true;
      if (words.size() == 1) return true;
      if (!Args(1)) return false;
      if (!ParseNumber(words[1], item.pump) || item.pump < 0)
        return Fail("bad idle pump '" + words[1] + "'");
      return true;
    }
    if (verb == "close" || verb == "focuslost") {
      e.type = verb == "close" ? InputEventType::Close : InputEventType::FocusLost;
      return Args(0);
    }
    if (verb == "seed") {
      isSeed = true;
      if (!Args(1)) return false;
      // Any int is a valid seed, including a negative one.
      if (!ParseNumber(words[1], seed)) return Fail("bad seed '" + words[1] + "'");
      return true;
    }
    return Fail("unknown verb '" + verb + "'");
  }
};

std::string FormatFloat(float value) {
  char buf[32];
  // Nine significant digits are enough for a float to read back as the same value, so a replay
  // reproduces positions and axes exactly.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return buf;
}

// Decimal for keys whose name could not be read back (digits, punctuation, "#").
std::string FormatKey(int code) {
  const char* name = KeyboardKeyName(code);
  // A name is written only if it reads back to the same code and holds just letters, digits and
  // spaces. "-" (189), the digit keys and keypad operators such as "*" all fall back to their
  // numbers.
  if (!name || AllDigits(name) || KeyboardKeyCode(name) != code) return std::to_string(code);
  for (const char* p = name; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != ' ') return std::to_string(code);
  return name;
}

std::string EscapeText(const std::string& utf8) {
  std::vector<int> codes = Latin1Codes(utf8);
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    // Spaces at either end are written as \x20, so the trailing-space trim when the line is read
    // back cannot drop them.
    bool edgeSpace = c == ' ' && (i == 0 || i + 1 == codes.size());
    if (c == '\\' || c == '#') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126 || edgeSpace) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

bool ParseScriptText(const std::string& text, ParsedScript& out, std::string* why) {
  ParsedScript parsed;
  size_t pos = 0;
  // Lines are numbered from 1 for the error text, and a last line without a newline is still read.
  // Parsing stops at the first bad line and leaves out untouched.
  for (int lineNo = 1; pos < text.size(); ++lineNo) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = TrimRight(StripComment(text.substr(pos, end - pos)));
    pos = end + 1;
    std::vector<std::string> words = Split(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& message) {
      if (why) *why = "line " + std::to_string(lineNo) + ": " + message;
      return false;
    };
    ScriptItem item;
    if (!ParseNumber(words[0], item.frame) || item.frame < 0)
      return fail("the frame must be a number from 0, not '" + words[0] + "'");
    if (words.size() < 2) return fail("a verb must follow the frame");
    LineParser parser;
    parser.words.assign(words.begin() + 1, words.end());
    // The rest of the line after the verb keeps its inner spaces (type, key
    // names); type keeps leading spaces too, after the one that separates.
    std::string afterFrame = After(line, 1);
    // "type" and its one separating space take five characters, so rest keeps any further leading
    // spaces of the text.
    if (words[1] == "type") {
      if (afterFrame.size() > 5) parser.rest = afterFrame.substr(5);
    } else {
      parser.rest = After(afterFrame, 1);
    }
    const FactVerb* factVerb = nullptr;
    for (const FactVerb& f : kFactVerbs)
      if (words[1] == f.verb) factVerb = &f;
    if (factVerb) {
      ScriptFact fact;
      fact.frame = item.frame;
      if (!parser.Fact(factVerb->count, fact)) return fail(parser.error);
      parsed.facts.push_back(std::move(fact));
      continue;
    }
    bool isSeed = false;
    int seed = 0;
    if (!parser.Parse(item, isSeed, seed)) return fail(parser.error);
    if (isSeed) {
      parsed.seeds.push_back({item.frame, seed});
    } else {
      parsed.items.push_back(item);
    }
  }
  // The sorts are stable, so lines may list frames out of order while events of the same frame
  // keep their file order.
  auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
  std::stable_sort(parsed.items.begin(), parsed.items.end(), byFrame);
  std::stable_sort(parsed.seeds.begin(), parsed.seeds.end(), byFrame);
  out = std::move(parsed);
  return true;
}

std::string FormatScriptEvent(const InputEvent& e) {
  std::string joy = "joy " + std::to_string(e.port) + " ";
  switch (e.type) {
    case InputEventType::KeyDown: return "press " + FormatKey(e.code);
    case InputEventType::KeyUp: return "release " + FormatKey(e.code);
    case InputEventType::Text: return "type " + EscapeText(e.text);
    case InputEventType::MouseMove: return "mouse " + FormatFloat(e.x) + " " + FormatFloat(e.y);
    case InputEventType::MouseDown: return "mousedown " + std::to_string(e.code);
    case InputEventType::MouseUp: return "mouseup " + std::to_string(e.code);
    case InputEventType::JoyAxis:
      // The axis code is clamped, so an out-of-range code still indexes the letter table.
      return joy + "axis " + kAxisLetters[std::clamp(e.code, 0, kJoyAxes - 1)] + " " +
             FormatFloat(e.x);
    case InputEventType::JoyHat: return joy + "hat " + FormatFloat(e.x);
    case InputEventType::JoyButtonDown: return joy + "button " + std::to_string(e.code) + " down";
    case InputEventType::JoyButtonUp: return joy + "button " + std::to_string(e.code) + " up";
    case InputEventType::JoyAdded:
      // The button count is always written, so the name that follows can never be read back as the
      // count.
      return joy + "connect " + std::to_string(e.code) + " " + EscapeText(e.text);
    case InputEventType::JoyRemoved: return joy + "disconnect";
    case InputEventType::Close: return "close";
    case InputEventType::FocusLost: return "focuslost";
  }
  return "";
}

// --- playing ---

ScriptQueue& Script() {
  static ScriptQueue queue;
  return queue;
}

void InstallScript(ParsedScript script) {
  ScriptQueue& q = Script();
  // The whole queue is replaced, so play restarts at the first item, seed and fact of the new
  // script.
  q = ScriptQueue{};
  q.script = std::move(script);
  // factTaken holds one flag per fact, so each fact is handed back at most once.
  q.factTaken.assign(q.script.facts.size(), false);
  q.loaded = true;
}

void ClearScript() { Script() = ScriptQueue{}; }

namespace {

// The events of the next item's frame up to the next idle marker; an idle
// marker in front opens the batch.
int DeliverBatch() {
  ScriptQueue& q = Script();
  std::vector<ScriptItem>& items = q.script.items;
  // Returns the number of items used, marker included, so 0 tells the caller that nothing was
  // delivered.
  if (q.next >= items.size()) return 0;
  long frame = items[q.next].frame;
  int consumed = 0;
  if (items[q.next].idle) {
    ++q.next;
    ++consumed;
  }
  while (q.next < items.size() && items[q.next].frame == frame && !items[q.next].idle) {
    // Copy first: the event may reach code that reloads the script.
    InputEvent event = items[q.next++].event;
    ++consumed;
    PostToEventPath(event);
  }
  return consumed;
}

}  // namespace

int DeliverDueEvents(long frame) {
  ScriptQueue& q = Script();
  int consumed = 0;
  while (q.next < q.script.items.size()) {
    const ScriptItem& item = q.script.items[q.next];
    // Stops at the first item of a later frame, or at an idle marker of this frame, which leaves
    // that batch for its idle pump. Markers of earlier frames are consumed without delivering
    // anything.
    if (item.frame > frame || (item.frame == frame && item.idle)) break;
    InputEvent event = item.event;
    bool idle = item.idle;
    ++q.next;
    ++consumed;
    if (!idle) PostToEventPath(event);
  }
  return consumed;
}

int DeliverIdleBatch(long frame, long pump) {
  ScriptQueue& q = Script();
  if (q.next >= q.script.items.size()) return 0;
  const ScriptItem& front = q.script.items[q.next];
  if (front.frame > frame) return 0;
  // A marker of this frame waits until its pump number is reached, so "idle 3" stays queued
  // through pumps 1 and 2.
  if (front.frame == frame && front.idle && front.pump > pump) return 0;
  return DeliverBatch();
}

int DeliverNextBatch(long frame) {
  ScriptQueue& q = Script();
  // Delivers the next batch early, and only when its frame lies beyond this one. Anything already
  // due is left to DeliverDueEvents and DeliverIdleBatch.
  if (q.next >= q.script.items.size() || q.script.items[q.next].frame <= frame) return 0;
  return DeliverBatch();
}

bool PopScriptSeed(long frame, int& seed) {
  ScriptQueue& q = Script();
  if (!q.loaded || q.nextSeed >= q.script.seeds.size()) return false;
  const ScriptSeedItem& s = q.script.seeds[q.nextSeed];
  // Seeds are handed out in frame order and never before their frame.
  if (s.frame > frame) return false;
  seed = s.value;
  ++q.nextSeed;
  return true;
}

bool PopScriptFact(const std::string& verb, long frame, std::vector<int>& values) {
  ScriptQueue& q = Script();
  if (!q.loaded) return false;
  for (size_t i = 0; i < q.script.facts.size(); ++i) {
    const ScriptFact& fact = q.script.facts[i];
    if (q.factTaken[i] || fact.verb != verb) continue;
    // Facts of one verb are taken in file order: the first one not yet taken decides. If that fact
    // is not yet due, nothing is returned, even when a later fact of the verb would be.
    if (fact.frame > frame) return false;
    q.factTaken[i] = true;
    values = fact.values;
    return true;
  }
  return false;
}
