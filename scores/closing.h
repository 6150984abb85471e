// The closing sequence: save everything, say goodbye, show the feedback page, end.
#pragma once

// Thrown by CloseProgram so the process ends through main's normal exit path.
struct ProgramExit {
  int code = 0;
};

// Saves the setup and scores, shows the feedback page until any input (not
// when a quit signal asked the program to end), then ends the program with
// exit code 0 (throws ProgramExit).
[[noreturn]] void CloseProgram();
