// The sequencer is not wired in yet: it stays idle.
#include "music/music.h"

void UpdateMusic() {}
