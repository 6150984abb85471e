// The debug log "Debug.txt": one line per entry, written as it happens so that
// the last lines survive a crash.
#pragma once
#include <string>

// Opens (replaces) the log file; later WriteLog calls append to it, or write
// to standard error when the file cannot be written.
void OpenLog(const std::string& path);
// Appends one line (a no-op while no log is open).
void WriteLog(const std::string& text);
void CloseLog();
