// The music sequencer's entry points for games and the frame routine.
#pragma once
#include <string>

// Advances the sequencer by at most one step (called by EndFrame after pacing).
void UpdateMusic();
