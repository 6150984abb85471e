// Music on demand: the title's tune and the play's, heard only when the
// player has switched music on (M on the title).
#pragma once

// The descriptions ("music/<name>.ini") of the title and of a play.
inline constexpr const char* kTitleTune = "title";
inline constexpr const char* kPlayTune = "space";

// Starts the named tune from its beginning (seeded from the clock) when music
// is on (musicOn); otherwise stops the tune playing, whose last notes play out.
void TuneFor(const char* name, bool musicOn);
// One step of the sequencer, for the frame routine.
void UpdateTune();
