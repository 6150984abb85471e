// What the host the game runs in needs beyond the services themselves. On the
// desktop these are plain sleeps and nothing else; in a browser tab the page
// must get control back between frames (the game's own loops stay as they
// are: every wait hands the tab its turn), the player's files are kept in
// the browser's storage, and the debug log is echoed to the console.
#pragma once
#include <chrono>
#include <string>

// Sleeps for the time given (in a tab the page runs meanwhile, in whole
// milliseconds).
void HostSleep(std::chrono::microseconds time);
// After a frame was presented: a tab gets its turn (to show the frame and
// take events) unless the frame already waited, and holds the game while the
// page is paused. Nothing on the desktop.
void HostFrameShown();
// A save of a player's file that merges with other copies of the game begins:
// in a tab, waits for the other tabs' saves of it and takes in their last one.
void HostBeginSave(const std::string& path);
// A player's file was replaced: a tab stores it in the browser at once.
void HostFileSaved(const std::string& path);
// The save that HostBeginSave began is over.
void HostEndSave(const std::string& path);
// The run is over and its devices are closed: a tab shows its page again.
void HostRunEnded();
// A line of the debug log, also shown in the browser's console.
void HostEchoLog(const std::string& line);
