// The engine's field reader for "|"-separated lines (setup and score files).
#pragma once
#include <string>

// Field `index` (from 1) of the trimmed text split at separator; "-+-" beyond
// the last field. A text without any separator gives itself again as field 2.
// With alsoSpace = 1 a space also ends a field.
std::string SplitField(const std::string& text, const std::string& separator, int index,
                       int alsoSpace);
