// Chooses the backends once at start-up: SDL window, device audio and the real
// clock, or the headless ones (no window, silent audio, virtual clock).
#include "engine/services/platform.h"

#include <cstdio>
#include <cstdlib>

#include "engine/services/audio.h"
#include "engine/services/audio_internal.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics_internal.h"
#include "engine/services/host.h"
#include "engine/services/input.h"
#include "engine/services/input_internal.h"
#include "engine/services/quit_signal.h"

namespace {
struct PlatformState {
  PlatformOptions options;
  bool up = false;
};
PlatformState& Platform() {
  static PlatformState state;
  return state;
}
}  // namespace

bool InitPlatform(const PlatformOptions& options) {
  PlatformState& p = Platform();
  p.options = options;
  CatchQuitSignals();  // before SDL starts, which would install its own
  // Named from the folder the game was started in; the game changes folder.
  std::string& scores = p.options.scoresFile;
  if (!scores.empty() && scores[0] != '/') scores = CurrentDir() + "/" + scores;
  // A script plays the same in a window as headless: both run on the virtual
  // clock, and in a window Delay still sleeps so the run can be watched
  // (unless it is timed: then every frame is drawn as soon as it can be).
  // A timedemo plays its route on the real clock.
  bool scripted = !options.inputScript.empty() && !options.timedemo;
  UseVirtualClock(options.headless || scripted, scripted && !options.headless && !options.fast);
  InitInputService(!options.headless);
  if (!options.headless) NameDesktopApp(options.appId, options.appName);
  if (!InitGraphicsService(options.headless))
    std::fprintf(stderr, "%s: no display could be opened; running without a window\n",
                 options.programName.c_str());
  InitAudioService(options.headless);
  if (!options.inputScript.empty() && !LoadInputScript(options.inputScript)) return false;
  if (!options.recordFile.empty()) StartInputRecording(options.recordFile);
  if (options.frames >= 0 && !options.timedemo) SetFrameLimit(options.frames);
  if (!options.audioOut.empty()) StartAudioCapture(options.audioOut);
  p.up = true;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(ShutdownPlatform);  // restore the desktop mode on any exit()
  }
  return true;
}

void ShutdownPlatform() {
  PlatformState& p = Platform();
  if (!p.up) return;
  p.up = false;
  StopAudioCapture();
  StopInputRecording();
  ShutdownAudioService();
  ShutdownGraphicsService();
  ShutdownInputService();
  HostRunEnded();
}

const PlatformOptions& GetPlatformOptions() { return Platform().options; }
bool IsHeadless() { return Platform().options.headless; }
