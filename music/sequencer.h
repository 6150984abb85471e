// The music sequencer: endless tunes from a description, played on five tracks
// of one-shot samples on a grid of 64 steps a bar, all randomness seeded.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/audio.h"
#include "music/description.h"

enum MusicTrack { kTrackDrumsA = 0, kTrackDrumsB = 1, kTrackBass = 2, kTrackMelody = 3,
                  kTrackAccompany = 4 };
constexpr int kMusicTracks = 5;
constexpr int kMusicSlots = 20;  // silence flags exist for every music channel slot
constexpr int kBarSteps = 64;

// A note as the sequencer starts it (what tests and tools listen for).
struct MusicNote {
  int bar = 0;   // barsPlayed when it sounded
  int step = 0;  // 0..63
  int track = 0;
  Sound sample = 0;
  float rate = 1;  // pitched tracks only; drums leave the channel's rate alone
  bool panSet = false;
  float pan = 0;
  float volume = 0;
  bool operator==(const MusicNote&) const = default;
};

struct MusicState {
  bool musicPlaying = false;
  int32_t musicSeed = 0;
  int stepMs = 0;
  int32_t nextStepTime = 0;
  int step = -1;        // 0..63
  int phraseBar = -1;   // 1-based bar within the phrase
  int barsPlayed = -1;  // bars begun since StartMusic
  float panSpread = 0.3f;
  std::string chordLine;
  std::string trackPattern[kMusicTracks];
  float trackRow[kMusicTracks][kBarSteps] = {};  // drum number or note ratio; 0 rests
  int silent[kMusicSlots] = {}, silentNext[kMusicSlots] = {}, leadIn[kMusicSlots] = {};
  int variant[3] = {};  // by MusicFamily
  MusicDescription description;
  // Called for every note started (before its channel is sought); tests listen here.
  std::function<void(const MusicNote&)> onNote;
};
MusicState& Music();
// StartMusic with a description already parsed (Music().description becomes a copy).
void StartMusicDescription(const MusicDescription& desc, int seed, int tempoMs);

// Where a step lies in the phrase: 0 inside it, 1 the first half of its last
// chord, 2 the second half. chordIndex receives the chord the step sounds under.
int MusicPhase(int step, int phraseBar, int chordLength, int* chordIndex = nullptr);
// A space after every character: the pattern at half speed.
std::string StretchPattern(const std::string& pattern);
// Fills one track's 64 steps from its pattern for the given bar of the phrase.
void BuildTrackRow(int track, const std::string& pattern, int phraseBar, float row[kBarSteps]);

// Begins the next bar, and a new phrase when the chord line is used up.
void NextMusicBar();
// A seeded random pick among the section's patterns, stretched by its mode.
std::string PickPattern(int section, int salt);
// A seeded random pick of the phrase's chord line (never stretched).
std::string PickChordLine(int salt);
