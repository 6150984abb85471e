// The engine runs with the game folder as its current folder and visits its
// parent ("Files/") to write the setup file and screenshots and to load the
// common assets. These two calls make such a visit and always come back.
#pragma once
#include <string>

// Changes to the parent folder; returns the folder left, for ReturnFromFilesFolder.
std::string EnterFilesFolder();
// Changes back to the folder EnterFilesFolder left (by its full path, so that a
// missing game or "Common/" folder cannot leave the game one level higher each time).
void ReturnFromFilesFolder(const std::string& left);
