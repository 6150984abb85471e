// Mixed-radix timestamps: 31-day months and 12-month years. They are not real
// seconds, but a later moment always gives a larger number.
#include "scores/timestamp.h"

#include <cstdlib>

#include "engine/services/clock.h"
#include "engine/services/text.h"

namespace {

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Absolute value of the number at 1-based characters pos..pos+count-1.
int64_t NumberAt(const std::string& text, int pos, int count) {
  return std::llabs(static_cast<int64_t>(ToInt(Mid(text, pos, count))));
}

// The last `width` characters of zeros followed by the number.
std::string Padded(int64_t value, int width) {
  return Right(std::string(width, '0') + std::to_string(value), width);
}

}  // namespace

int64_t MakeTimestampAt(const std::string& dateText, const std::string& timeText) {
  const std::string d = Upper(dateText);
  const int64_t year = NumberAt(d, 8, 4);
  const int64_t day = NumberAt(d, 1, 2);
  int64_t month = 0;  // a month name we do not know still gives a timestamp
  for (int m = 0; m < 12; ++m) {
    if (Mid(d, 4, 3) == kMonths[m]) month = m + 1;
  }
  const int64_t hour = NumberAt(timeText, 1, 2);
  const int64_t minute = NumberAt(timeText, 4, 2);
  const int64_t second = NumberAt(timeText, 7, 2);
  return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

int64_t MakeTimestamp(const std::string& dateText) {
  return MakeTimestampAt(dateText.empty() ? CurrentDate() : dateText, CurrentTime());
}

std::string TimeText(int64_t timestamp) {
  const int64_t second = timestamp % 60;
  const int64_t minute = (timestamp / 60) % 60;
  const int64_t hour = (timestamp / 3600) % 24;
  return Padded(hour, 2) + ":" + Padded(minute, 2) + ":" + Padded(second, 2);
}

std::string DateText(int64_t timestamp) {
  // Undo the packing: days count from month 1, day 1 of year 0 onwards.
  const int64_t k = timestamp / 86400 - 32;
  const int64_t day = k % 31 + 1;
  const int64_t month = (k / 31) % 12 + 1;
  const int64_t year = k / 372;
  return Padded(day, 2) + "-" + Padded(month, 2) + "-" + Padded(year, 4);
}

int BitSet(int32_t value, int k) {
  const unsigned shift = (static_cast<unsigned>(k) - 1u) & 31u;
  return static_cast<int>((static_cast<uint32_t>(value) >> shift) & 1u);
}
