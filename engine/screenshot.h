// F11 screenshots: the finished frame, saved as PNG in "Files/".
#pragma once
#include <string>

#include "engine/services/graphics.h"

// Grabs the back buffer (window pixels) and draws the saving notice over it,
// for the flip that follows to show while the file is written. The frame
// routine calls it once the frame is complete, just before presenting it.
Pixmap GrabScreenshot();
// Saves a grabbed frame as PNG, logs, frees it and says so on screen
// (current folder: the game folder, on return too).
void SaveScreenshot(Pixmap shot);
// Both at once, for a caller outside the frame routine.
void TakeScreenshot();
// Removes the characters file systems reject from a file name.
std::string CleanFileName(const std::string& text);
// base + ".png", or base + " 2.png", " 3.png" ... when that name is taken in
// the current folder, so a second screenshot within a second keeps the first.
std::string FreeScreenshotName(const std::string& base);
