// Text helpers with the engine's rules: 1-based positions, one byte per character.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Integer value of a text: leading spaces, a sign, "%" binary and "$" hex
// prefixes; stops at the first character that is not a digit; 0 when nothing parses.
// Wraps to 32 bits like the engine's integers.
int32_t ToInt(std::string_view text);
// The same, in 64 bits.
int64_t ToLong(std::string_view text);
// Float value of a text (0 when it does not parse).
double ToFloat(const std::string& text);
// Removes characters with codes below 33 from both ends.
std::string Trim(const std::string& text);
std::string Upper(const std::string& text);
std::string Lower(const std::string& text);
// Substring from 1-based position pos, count characters (all when count < 0).
std::string Mid(const std::string& text, int pos, int count = -1);
std::string Left(const std::string& text, int count);
std::string Right(const std::string& text, int count);
// 1-based position of sub at or after start, 0 when absent.
int Instr(const std::string& text, const std::string& sub, int start = 1);
std::string Replace(const std::string& text, const std::string& from, const std::string& to);
// Code of the first character (0..255), -1 for an empty text.
int Asc(const std::string& text);
// One-character text of the code's low byte.
std::string Chr(int code);
