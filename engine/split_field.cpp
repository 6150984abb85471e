// The shared field reader. Its odd answers (the "-+-" marker, field 2 of a
// text without separators) are relied on by the files written in the past.
#include "engine/split_field.h"

#include "engine/services/text.h"

namespace {

const std::string kMissingField = "-+-";

// Position of the next field boundary at or after from, npos when none.
size_t NextBoundary(const std::string& text, const std::string& separator, size_t from,
                    int alsoSpace) {
  size_t end = separator.empty() ? std::string::npos : text.find(separator, from);
  if (alsoSpace == 1) {
    size_t space = text.find(' ', from);
    if (space != std::string::npos && (end == std::string::npos || space < end)) return space;
  }
  return end;
}

}  // namespace

std::string SplitField(const std::string& text, const std::string& separator, int index,
                       int alsoSpace) {
  const std::string t = Trim(text);
  size_t start = 0;
  for (int move = 1; move < index; ++move) {
    size_t boundary = NextBoundary(t, separator, start, alsoSpace);
    if (boundary == std::string::npos) {
      // A text with nothing to split answers field 2 with itself.
      if (move == 1 && index == 2) return t;
      return kMissingField;
    }
    // A space boundary is one character wide; a separator may be longer.
    bool isSpace = alsoSpace == 1 && t[boundary] == ' ' &&
                   t.compare(boundary, separator.size(), separator) != 0;
    start = boundary + (isSpace ? 1 : separator.size());
  }
  size_t end = NextBoundary(t, separator, start, alsoSpace);
  return t.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
