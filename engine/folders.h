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

// Replaces the player's file name in "Files/" with text (from the game folder),
// unless text is textOnDisk, which then becomes text. A failure is logged,
// shown once per reason (shownFailure), and the game goes on; true on success.
bool SaveInFilesFolder(const std::string& name, const std::string& text, std::string& textOnDisk,
                       std::string& shownFailure);
