// A headless platform for in-process tests: virtual clock, no window, no device.
#pragma once
#include <string>

#include "engine/services/platform.h"

// Starts the headless platform once per test process (idempotent) and resets
// the input state and the drawing state.
void UseHeadlessPlatform();
// Makes a fresh temporary folder and returns its path (removed at process exit).
std::string MakeTempDir();
// The repository's folder (for Files/).
std::string SourceDir();
