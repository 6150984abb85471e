/*
 * Checks SplitField against a table of text, separator, one-based field index and alsoSpace flag,
 * each row giving the field expected back. The rows pin the edge rules: surrounding whitespace is
 * trimmed but fields are not, index 0 acts as 1, a text without the separator gives itself for
 * fields 1 and 2, and a field past the end gives "-+-".
 */
#include "engine/split_field.h"

#include <gtest/gtest.h>

TEST(SplitField, Table) {
  struct Case {
    std::string text, separator;
    int index, alsoSpace;
    std::string want;
  };
  const Case cases[] = {
      {"a|b|c", "|", 1, 0, "a"},
      {"a|b|c", "|", 2, 0, "b"},
      {"a|b|c", "|", 3, 0, "c"},
      {"a|b|c", "|", 4, 0, "-+-"},
      {"a|b|c", "|", 9, 0, "-+-"},
      {" \t a|b \r\n", "|", 1, 0, "a"},  // trimmed first
      {" \t a|b \r\n", "|", 2, 0, "b"},
      {"a| b |c", "|", 2, 0, " b "},  // fields themselves are not trimmed
      {"a||b", "|", 2, 0, ""},
      {"a||b", "|", 3, 0, "b"},
      {"a|", "|", 2, 0, ""},
      {"a|", "|", 3, 0, "-+-"},
      {"|x", "|", 1, 0, ""},
      {"7", "|", 1, 0, "7"},
      {"7", "|", 2, 0, "7"},  // no separator: field 2 is the whole text again
      {"7", "|", 3, 0, "-+-"},
      {"", "|", 1, 0, ""},
      {"", "|", 2, 0, ""},
      {"", "|", 3, 0, "-+-"},
      {"a|b", "|", 0, 0, "a"},
      {"WIDTH=800", "=", 1, 0, "WIDTH"},
      {"WIDTH=800", "=", 2, 0, "800"},
      {"ESS", "=", 2, 0, "ESS"},
      {"a b|c", "|", 1, 0, "a b"},
      {"a b|c", "|", 1, 1, "a"},  // a space ends a field too
      {"a b|c", "|", 2, 1, "b"},
      {"a b|c", "|", 3, 1, "c"},
      {"a b", "|", 2, 1, "b"},
      {"a::b::c", "::", 3, 0, "c"},
  };
  for (const Case& c : cases) {
    // The message names the failing row, since the loop runs every case inside a single test.
    EXPECT_EQ(SplitField(c.text, c.separator, c.index, c.alsoSpace), c.want)
        << "text \"" << c.text << "\" sep \"" << c.separator << "\" field " << c.index
        << " alsoSpace " << c.alsoSpace;
  }
}
