// Program entry: reads the command line, starts the platform layer and runs the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/flow/main_flow.h"
#include "engine/identity.h"
#include "engine/services/platform.h"
#include "engine/version.h"

namespace {

void Usage(const char* name) {
  std::printf(
      "Usage: %s [options]\n"
      "  --headless         run without a window or audio device (virtual clock)\n"
      "  --input FILE       play the scripted events of FILE\n"
      "  --fast             with --input in a window: draw each frame at once, without waiting\n"
      "  --record FILE      record what the player does to FILE (replay with --input)\n"
      "  --frames N         ask to close after N frames\n"
      "  --audio-out FILE   write the sound to a WAV file instead of a device\n"
      "  --tune NAME        play the music description NAME on the title screen\n"
      "                     (music on for this run, whatever the title's M says)\n"
      "  --timedemo         play the shipped route on the real clock, then a floor\n"
      "                     (clear and present only), and print how the frames went:\n"
      "                     the floor's line, then the play's\n"
      "                     (with --frames N: the route's first N frames of play)\n"
      "  --scores FILE      keep this run's scores in FILE, not on the player's board\n"
      "                     (a replay or a headless run keeps none without it)\n"
      "  --version          print the version\n"
      "  --help             this text\n",
      name);
}

}  // namespace

int main(int argc, char** argv) {
  PlatformOptions options;
  options.appId = kDesktopAppId;
  options.appName = gameTitle;
  // Messages carry the name the player typed ("space-zanku" when installed).
  if (argc > 0 && argv[0][0] != '\0') {
    const char* slash = std::strrchr(argv[0], '/');
    options.programName = slash ? slash + 1 : argv[0];
  }
  // This pointer stays valid because options.programName is not changed again before main returns.
  const char* name = options.programName.c_str();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // The lambda takes the following argument by advancing the loop's i, so a value is never read
    // as an option. When no value follows, it exits with status 2.
    auto value = [&](const char* option) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a value\n", name, option);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--input") {
      options.inputScript = value("--input");
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--record") {
      options.recordFile = value("--record");
    } else if (arg == "--frames") {
      // atoi turns text that is not a number into 0.
      options.frames = std::atoi(value("--frames").c_str());
    } else if (arg == "--audio-out") {
      options.audioOut = value("--audio-out");
    } else if (arg == "--tune") {
      options.tune = value("--tune");
    } else if (arg == "--timedemo") {
      options.timedemo = true;
    } else if (arg == "--version") {
      // --version and --help return as soon as they are read; any arguments after them are not
      // looked at.
      std::printf("%s %s\n", name, kGameVersion);
      return 0;
    } else if (arg == "--scores") {
      options.scoresFile = value("--scores");
    } else if (arg == "--help" || arg == "-h") {
      Usage(name);
      return 0;
    } else {
      // An unknown option gets the usage text and status 2, the same status as a missing value.
      std::fprintf(stderr, "%s: unknown option %s\n", name, arg.c_str());
      Usage(name);
      return 2;
    }
  }
  // This runs after every argument is parsed, so --timedemo replaces any --input path, whichever
  // came first.
  if (options.timedemo) options.inputScript = TimedemoRoute();
  if (!InitPlatform(options)) {
    std::fprintf(stderr, "%s: cannot start (see the messages above)\n", name);
    return 1;
  }
  int code = RunGame();
  // Shutdown happens only when InitPlatform succeeded; RunGame's return value becomes the process
  // exit status.
  ShutdownPlatform();
  return code;
}
