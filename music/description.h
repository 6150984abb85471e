// Music description files ("music/<name>.ini") and the sample bank the
// sequencer plays them with.
#pragma once
#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/files.h"

enum MusicSection {
  kSectionNone = -1, kDrums = 0, kChords = 1, kBass = 2, kMelody = 3, kAccompany = 4
};
constexpr int kMusicSections = 5;
// A section stores at most this many patterns; later lines are ignored.
constexpr int kMaxPatterns = 998;

// How a picked pattern is stretched (a space after every character = half speed).
enum StretchMode {
  kStretchDouble = -2, kStretchOnce = -1, kStretchNever = 0, kStretchRandom = 1, kStretchRandomPlus = 2
};

// One tune's description: alternative patterns per section.
struct MusicDescription {
  std::vector<std::string> patterns[kMusicSections];  // patterns[s][k - 1] is pattern k
  int patternCount[kMusicSections] = {};
  int stretchMode[kMusicSections] = {kStretchOnce, kStretchOnce, kStretchOnce, kStretchOnce,
                                     kStretchOnce};
};

// The pitched families, in the order the sequencer draws their variants.
enum MusicFamily { kFamilyBass = 0, kFamilyLead = 1, kFamilyAccompany = 2 };

// The loaded samples: slot N (1..8) of each family; 0 where nothing loaded.
struct MusicBank {
  Sound drumsA[9] = {}, drumsB[9] = {};
  Sound pitched[3][9] = {};  // by MusicFamily
  int maxVariant[3] = {};    // highest N whose file exists, by MusicFamily
};
MusicBank& MusicSamples();

// Loads "music/d1-N.wav", "music/d2-N.wav", "music/bassN.wav", "music/leadN.wav"
// and "music/accompanyN.wav" (N = 1..8) from the current folder; filled slots
// and variant counts of an earlier call are kept.
void LoadMusicSamples();

// Pitch ratio of a note key (two typewriter rows as piano keys, "q" = 1); 0 is a rest.
float NoteRatio(char key);

// Empties the counts and resets the stretch modes (the first step of every parse).
void ResetMusicDescription(MusicDescription& desc);
// Reads description lines from an open stream into desc (after a reset).
void ParseMusicStream(Stream stream, MusicDescription& desc);
// Resets desc, then parses the file; false (desc only reset) when no file is there.
bool ParseMusicDescriptionFile(const std::string& path, MusicDescription& desc);
// Resets desc, then parses description text (tests, fuzzing).
void ParseMusicDescription(const std::string& text, MusicDescription& desc);
