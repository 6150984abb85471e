// The names of keyboard codes (Windows virtual-key numbering), shared by the
// control bindings' display and the input-script reader.
#pragma once
#include <string>

// Name of a listed keyboard code 1..255, or nullptr when the code has none.
const char* KeyboardKeyName(int code);
// Code of a key name, compared without case and spaces ("page up" = "PageUp");
// where two keys share a name the main keyboard's wins over the keypad's.
// 0 when no key has that name.
int KeyboardKeyCode(const std::string& name);
