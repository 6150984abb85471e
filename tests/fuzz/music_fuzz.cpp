// The music description parser on any text, then the sequencer building bars
// from whatever it accepted.
#include "engine/services/clock.h"
#include "music/description.h"
#include "music/music.h"
#include "music/sequencer.h"
#include "tests/fuzz/fuzz_target.h"

int FuzzMusic(const uint8_t* data, size_t size) {
  EnsureFuzzPlatform();
  const std::string text(reinterpret_cast<const char*>(data), size);
  MusicDescription desc;
  ParseMusicDescription(text, desc);
  for (int s = 0; s < kMusicSections; ++s) {
    FUZZ_CHECK(desc.patternCount[s] == int(desc.patterns[s].size()), "count differs from patterns");
    FUZZ_CHECK(desc.patternCount[s] >= 0 && desc.patternCount[s] <= kMaxPatterns, "too many patterns");
    const int mode = desc.stretchMode[s];
    FUZZ_CHECK(mode >= kStretchDouble && mode <= kStretchRandomPlus, "unknown stretch mode");
  }

  // The sequencer plays what was parsed (reading the file again adds nothing
  // but file system calls): a few bars picked ahead, enough for short chord
  // lines to start new phrases, then a whole bar played through, step by step,
  // into the next.
  StartMusicDescription(desc, size > 0 ? data[0] : 1, 120);
  for (int bar = 0; bar < 3; ++bar) NextMusicBar();
  for (int step = 0; step < 110; ++step) {
    AdvanceVirtualClock(40);
    UpdateMusic();
  }
  StopMusic();
  const MusicState& m = Music();
  for (int t = 0; t < kMusicTracks; ++t) {
    for (float v : m.trackRow[t]) FUZZ_CHECK(v >= 0 && v < 1000, "track row value out of range");
  }
  return 0;
}

ZANKU_FUZZ_TARGET("music", FuzzMusic)
