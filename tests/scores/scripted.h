// Scripted input for the screens' tests: frame numbers count from now.
#pragma once
#include <string>

// Starts the headless platform and loads the script, whose frame numbers count
// from the current flip; the events of frame 0 have arrived when it returns.
// A screen still running 300 frames later gets a close request, so a broken
// screen fails its test (the closing throws) instead of hanging it.
void ScriptFromNow(const std::string& script);

// Runs a test inside a fresh game folder ("<temp>/Files/241"), so that what
// the screens save stays there; the previous folder is restored afterwards.
struct ScratchGameFolder {
  ScratchGameFolder();
  ~ScratchGameFolder();
  std::string files;  // the "Files" folder
  std::string home;
};
