// The keyboard's name table. The punctuation names follow a UK keyboard: the
// key right of ";" is "'" (192), the one left of "1" is "`" (223), and the
// key beside Return is "#" (222).
#include "engine/services/input/key_names.h"

#include <cctype>

namespace {

// Builds a 256-entry name table for Windows virtual-key codes once, on first use, and answers
// lookups in both directions. Digits are filled for both the main row (48..57) and the keypad
// (96..105), letters and F1..F12 are filled by range, and everything else comes from an explicit
// list applied last. KeyboardKeyCode compares names after lower-casing them and dropping spaces
// and tabs. It scans codes upward and prefers a match that is not on the keypad.
struct KeyNameTable {
  const char* names[256] = {};
  KeyNameTable() {
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                             "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                             "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kFunction[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};
    struct Entry {
      int code;
      const char* name;
    };
    static const Entry kNamed[] = {
        {1, "Left Mousebutton"}, {2, "Right Mousebutton"}, {3, "Middle Mousebutton"},
        {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
        {20, "CapsLock"}, {27, "Escape"}, {32, "Space"}, {33, "Page Up"}, {34, "Page Down"},
        {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
        {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Screen"}, {45, "Insert"},
        {46, "Delete"}, {91, "Sys Left"}, {92, "Sys Right"}, {106, "*"}, {107, "+"},
        {109, "-"}, {110, "."}, {111, "/"}, {144, "NumLock"}, {145, "ScrollLock"},
        {160, "LShift"}, {161, "RShift"}, {162, "LControl"}, {163, "RControl"}, {164, "LAlt"},
        {165, "RAlt"}, {173, "Mute"}, {174, "Volume Down"}, {175, "Volume Up"}, {186, ";"},
        {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"}, {192, "'"}, {219, "["},
        {220, "\\"}, {221, "]"}, {222, "#"}, {223, "`"}, {226, "\\"}};
    for (int i = 0; i < 10; ++i) names[48 + i] = names[96 + i] = kDigits[i];
    for (int i = 0; i < 26; ++i) names[65 + i] = kLetters[i];
    for (int i = 0; i < 12; ++i) names[112 + i] = kFunction[i];
    // The list is applied after the ranges, so a listed code replaces a range name. Codes 109, 110
    // and 111 get the same names as 189, 190 and 191.
    for (const Entry& e : kNamed) names[e.code] = e.name;
  }
};

const KeyNameTable& Table() {
  static const KeyNameTable table;
  return table;
}

std::string Folded(const std::string& text) {
  std::string out;
  // Each byte goes to tolower as an unsigned char, so bytes above 127 are never passed as negative
  // values.
  for (unsigned char c : text)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::tolower(c));
  return out;
}

// The keypad range covers digits 96..105 and operators 106..111.
bool IsKeypad(int code) { return code >= 96 && code <= 111; }

}  // namespace

const char* KeyboardKeyName(int code) {
  if (code < 1 || code > 255) return nullptr;
  return Table().names[code];
}

int KeyboardKeyCode(const std::string& name) {
  std::string wanted = Folded(name);
  // A name made only of spaces or tabs folds to empty and matches no key.
  if (wanted.empty()) return 0;
  int keypadMatch = 0;
  for (int code = 1; code < 256; ++code) {
    const char* n = Table().names[code];
    if (!n || Folded(n) != wanted) continue;
    // A match off the keypad returns at once, while a keypad match is only held back. For example,
    // "-" meets 109 first but returns 189.
    if (!IsKeypad(code)) return code;
    if (!keypadMatch) keypadMatch = code;
  }
  return keypadMatch;
}
