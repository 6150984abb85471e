/*
 * Checks the engine's text helpers. ToInt accepts an optional sign and % binary or $ hex prefixes,
 * stops at the first bad character and wraps to 32 bits, while the substring helpers count from 1.
 */
#include <gtest/gtest.h>

#include "engine/services/text.h"

TEST(Text, ToIntFollowsTheEngineRules) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"42", 42},          {"  42", 42},      {"-17", -17},   {"+8", 8},
      {"12abc", 12},       {"abc", 0},        {"", 0},        {"%101", 5},
      {"$ff", 255},        {"$FF", 255},      {"-$10", -16},  {"%102", 2},
      {" - 3", 0},         {"4294967297", 1},  // wraps like a 32-bit integer
      {"-2147483648", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(ToInt(c.text), c.value) << "text \"" << c.text << "\"";
  EXPECT_EQ(ToLong("64620353109"), 64620353109LL);
  EXPECT_EQ(ToLong("-64620353109"), -64620353109LL);
}

TEST(Text, TrimAndSubstrings) {
  // Trim also strips control bytes such as \x01, Instr returns 0 when there is no match, and Mid
  // past the end gives an empty string.
  EXPECT_EQ(Trim(std::string("\x01 \t hi there \r\n", 15)), "hi there");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Mid("Space Zanku", 7, 5), "Zanku");
  EXPECT_EQ(Mid("abc", 2), "bc");
  EXPECT_EQ(Mid("abc", 9, 2), "");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("0000123", 4), "0123");
  EXPECT_EQ(Instr("a|b|c", "|"), 2);
  EXPECT_EQ(Instr("a|b|c", "|", 3), 4);
  EXPECT_EQ(Instr("abc", "x"), 0);
  EXPECT_EQ(Replace("a.b.c", ".", ""), "abc");
  EXPECT_EQ(Asc(""), -1);
  EXPECT_EQ(Asc("\xff"), 255);
  EXPECT_EQ(Upper("fullScreen=on"), "FULLSCREEN=ON");
}
