// The music sequencer's entry points for games and the frame routine.
#pragma once
#include <string>

// Loads the sample bank from "music/" in the current folder (once, before the first tune).
void LoadMusicSamples();
// Parses "music/<name>.ini" and starts it; seed -1 seeds from the clock, each
// step lasts tempoMs / 2 ms. Does nothing when the description is missing.
void StartMusic(const std::string& name, int seed, int tempoMs);
// Stops starting notes; notes already sounding play out.
void StopMusic();
// Stereo spread of the tracks (StartMusic resets it to 0.3).
void SetMusicPan(float spread);
// Advances the sequencer by at most one step (called by EndFrame after pacing).
void UpdateMusic();
// Loads the samples (those not yet loaded) and starts the named tune from the
// game folder, seeded from the clock.
void StartTune(const std::string& name);
