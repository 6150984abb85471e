// The M option of the title screen.
#include "engine/flow/music_option.h"

#include "engine/draw_helpers.h"
#include "engine/flow/main_flow.h"
#include "engine/options_file.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/platform.h"
#include "music/tunes.h"

namespace {
constexpr int kKeyM = 77;
}  // namespace

void ReadMusicOption() {
  Flow().musicOn = OptionOn(kMusicOption) ? 1 : 0;
  // A tune given on the command line switches music on for this run only; nothing here writes that
  // back to the options.
  if (!GetPlatformOptions().tune.empty()) Flow().musicOn = 1;
}

void MusicOptionFrame() {
  FlowState& flow = Flow();
  if (flow.musicOn == 0) {
    DrawOptionLines("[M] Music is Off", "switch on for a tune", 144);
  } else {
    DrawOptionLines("[M] Music is On", "switch off for silence", 144);
  }
  if (KeyHit(kKeyM)) {
    // Flips between 0 and 1, then stores and saves the new choice before restarting or silencing
    // the title's music.
    flow.musicOn = 1 - flow.musicOn;
    SetOptionOn(kMusicOption, flow.musicOn == 1);
    SaveOptions();
    MusicFor(false);
  }
}

void MusicFor(bool playing) {
  const std::string& tune = GetPlatformOptions().tune;
  // Without a --tune, the title uses kTitleTune; a play always takes kPlayTune, whatever --tune
  // names.
  const char* title = tune.empty() ? kTitleTune : tune.c_str();
  TuneFor(playing ? kPlayTune : title, Flow().musicOn == 1);
}
