// The platform layer's entry point: picks the real (SDL) or headless backends
// once at start-up and owns the options that shape the whole run.
#pragma once
#include <string>

struct PlatformOptions {
  bool headless = false;      // no window, no audio device, virtual clock
  std::string inputScript;    // --input: scripted events, implies the virtual clock
  bool fast = false;          // --fast: a script in a window plays as fast as it can draw
  std::string recordFile;     // --record: write what the player did in script form
  std::string audioOut;       // --audio-out: write the mixer's output to this WAV
  std::string tune;           // --tune: start this music description on the title
  std::string scoresFile;     // --scores: the run's score file in place of the player's board
  int frames = -1;            // --frames: request a close after this many flips
  bool timedemo = false;      // --timedemo: the script plays on the real clock; frames counts its play
  std::string programName = "zanku";  // the name it was started as, for messages
  std::string appId;    // the desktop's name for the window (X11 class, Wayland app id)
  std::string appName;  // the name the system shows for it (volume and power panels)
};

// Initialises clock, files, input, graphics and audio for the chosen backends.
bool InitPlatform(const PlatformOptions& options);
// Releases devices (restores the desktop mode, closes audio). Safe to call twice.
void ShutdownPlatform();
// The options the platform was started with.
const PlatformOptions& GetPlatformOptions();
// True when running without a window or audio device.
bool IsHeadless();
