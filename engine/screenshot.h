// F11 screenshots: the frame being built, saved as PNG in "Files/".
#pragma once
#include <string>

// Grabs, saves and reports a screenshot (current folder: the game folder).
void TakeScreenshot();
// Removes the characters file systems reject from a file name.
std::string CleanFileName(const std::string& text);
// base + ".png", or base + " 2.png", " 3.png" ... when that name is taken in
// the current folder, so a second screenshot within a second keeps the first.
std::string FreeScreenshotName(const std::string& base);
