// SDL keys to Windows virtual-key codes. Keys are taken by position
// (scancode), except letters, which follow the keyboard layout as they do on
// Windows. Punctuation follows a UK keyboard so the names read as the caps.
#include <SDL.h>

#include "engine/services/input/sdl_input.h"

namespace {

// A flat table indexed by SDL scancode, filled once in the constructor. Any entry left at zero
// means "no key", and VirtualKeyFromSdl passes that 0 on to callers, who drop the key.
struct ScancodeTable {
  unsigned char vk[SDL_NUM_SCANCODES] = {};
  ScancodeTable() {
    // These loops rely on SDL numbering each run of keys consecutively. For example,
    // SDL_SCANCODE_A + 2 is the C key and gets 65 + 2 = 67.
    for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = static_cast<unsigned char>(65 + i);
    // SDL places 0 after 9 rather than before 1, so the digits 1 to 9 form one run and 0 is set on
    // its own. The keypad digits below follow the same pattern.
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = static_cast<unsigned char>(49 + i);
    vk[SDL_SCANCODE_0] = 48;
    // F1 to F12 and F13 to F24 are separate runs in SDL's numbering, so they need two loops. The
    // values still continue across them: F12 gets 112 + 11 = 123 and F13 gets 124.
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = static_cast<unsigned char>(112 + i);
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F13 + i] = static_cast<unsigned char>(124 + i);
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_KP_1 + i] = static_cast<unsigned char>(97 + i);
    vk[SDL_SCANCODE_KP_0] = 96;
    struct Pair {
      SDL_Scancode scancode;
      unsigned char vk;
    };
    // Several scancodes share one value (both Enter keys, both mute keys, both clear keys), so a
    // value cannot be mapped back to a single key.
    static const Pair kPairs[] = {
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_NONUSHASH, 222}, {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_APOSTROPHE, 192}, {SDL_SCANCODE_GRAVE, 223}, {SDL_SCANCODE_COMMA, 188},
        {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191},
        {SDL_SCANCODE_NONUSBACKSLASH, 226}, {SDL_SCANCODE_CAPSLOCK, 20},
        {SDL_SCANCODE_PRINTSCREEN, 44}, {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_PAGEUP, 33},
        {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_PAGEDOWN, 34},
        {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_DOWN, 40},
        {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_APPLICATION, 93}, {SDL_SCANCODE_CLEAR, 12}, {SDL_SCANCODE_KP_CLEAR, 12},
        {SDL_SCANCODE_SELECT, 41}, {SDL_SCANCODE_EXECUTE, 43}, {SDL_SCANCODE_MUTE, 173},
        {SDL_SCANCODE_AUDIOMUTE, 173}, {SDL_SCANCODE_VOLUMEDOWN, 174},
        {SDL_SCANCODE_VOLUMEUP, 175}, {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_LSHIFT, 160},
        {SDL_SCANCODE_LALT, 164}, {SDL_SCANCODE_LGUI, 91}, {SDL_SCANCODE_RCTRL, 163},
        {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_RALT, 165}, {SDL_SCANCODE_RGUI, 92}};
    // The pairs are applied after the loops, and later pairs overwrite earlier writes to the same
    // scancode.
    for (const Pair& p : kPairs) vk[p.scancode] = p.vk;
  }
};

}  // namespace

// Letters are decided by keycode before the scancode is consulted, so the layout wins. A key that
// types q gives 65 + 16 = 81 wherever it sits.
int VirtualKeyFromSdl(int scancode, int keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 65 + (keycode - SDLK_a);
  // A function-local static, built on the first call that is not a letter and reused after that.
  static const ScancodeTable table;
  // Scancodes outside the table give 0 instead of reading past its end.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return table.vk[scancode];
}
