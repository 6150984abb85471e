// Timestamps: a date and time packed into one 64-bit number that orders score
// records, and the date and time texts the score board shows.
#pragma once
#include <cstdint>
#include <string>

// Timestamp of dateText ("14 Jun 2010"; empty = today) at the current time.
int64_t MakeTimestamp(const std::string& dateText);
// The same from explicit date and time texts ("18:05:09").
int64_t MakeTimestampAt(const std::string& dateText, const std::string& timeText);
// "hh:mm:ss" of a timestamp.
std::string TimeText(int64_t timestamp);
// "dd-mm-yyyy" of a timestamp.
std::string DateText(int64_t timestamp);
// 1 when bit k-1 of value is set (k counts from 1), else 0.
int BitSet(int32_t value, int k);
