// Text helpers. Characters are bytes; positions are 1-based as the game's
// text code expects.
#include "engine/services/text.h"

#include <cstdlib>

namespace {

// Reads an integer with the engine's rules into 64 bits, wrapping on overflow.
uint64_t ParseInteger(std::string_view text) {
  // Reads optional spaces or tabs, a sign, then '%' for binary or '$' for hex, then digits until
  // the first one that does not fit; no digits gives 0, and "-$1F" gives 31 negated in two's
  // complement.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  } else if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  uint64_t value = 0;
  if (base == 10) {
    // The usual case, with one test a character.
    for (; i < text.size(); ++i) {
      // Unsigned subtraction wraps bytes below '0' to huge values, so this one test rejects bytes
      // on both sides of the digit range.
      const unsigned digit = unsigned(static_cast<unsigned char>(text[i])) - '0';
      if (digit > 9) break;
      value = value * 10 + digit;
    }
    return negative ? (~value + 1) : value;
  }
  for (; i < text.size(); ++i) {
    char ch = text[i];
    int digit;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (base == 16 && ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else if (base == 16 && ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else {
      break;
    }
    // For binary, '2' to '9' end the number, just as any other byte does.
    if (digit >= base) break;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  return negative ? (~value + 1) : value;
}

}  // namespace

int32_t ToInt(std::string_view text) {
  // Only the low 32 bits are kept: "4294967297" gives 1.
  return static_cast<int32_t>(static_cast<uint32_t>(ParseInteger(text)));
}

int64_t ToLong(std::string_view text) { return static_cast<int64_t>(ParseInteger(text)); }

double ToFloat(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  // Trailing text after the number is ignored, and text with no number at all gives 0.
  return end == begin ? 0.0 : v;
}

std::string Trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) < 33) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) < 33) --b;
  return text.substr(a, b - a);
}

std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return out;
}

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

std::string Mid(const std::string& text, int pos, int count) {
  // A position before the text shortens the count by the part that lies before it: Mid("abcdef",
  // -1, 4) takes count 4 + (-2) = 2 from position 1 and gives "ab". A negative count means up to
  // the end.
  if (pos < 1) {
    if (count >= 0) count += pos - 1;
    pos = 1;
  }
  size_t start = static_cast<size_t>(pos - 1);
  if (start >= text.size() || count == 0) return {};
  if (count < 0) return text.substr(start);
  return text.substr(start, static_cast<size_t>(count));
}

std::string Left(const std::string& text, int count) {
  if (count <= 0) return {};
  return text.substr(0, static_cast<size_t>(count));
}

std::string Right(const std::string& text, int count) {
  if (count <= 0) return {};
  if (static_cast<size_t>(count) >= text.size()) return text;
  return text.substr(text.size() - static_cast<size_t>(count));
}

int Instr(const std::string& text, const std::string& sub, int start) {
  if (start < 1) start = 1;
  // A start just past the last character is still allowed, so Instr("abc", "", 4) finds the empty
  // string there and returns 4.
  if (static_cast<size_t>(start - 1) > text.size()) return 0;
  size_t at = text.find(sub, static_cast<size_t>(start - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  size_t pos = 0;
  // The search resumes after each match in the original text, so inserted text is never searched
  // again: Replace("aa", "a", "aa") gives "aaaa".
  for (;;) {
    size_t at = text.find(from, pos);
    if (at == std::string::npos) break;
    out.append(text, pos, at - pos);
    out += to;
    pos = at + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

int Asc(const std::string& text) {
  // An empty string gives -1; otherwise the byte is read as 0 to 255.
  return text.empty() ? -1 : static_cast<unsigned char>(text[0]);
}

// Only the low 8 bits are kept: Chr(321) gives "A" (321 & 255 = 65).
std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }
