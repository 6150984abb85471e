// The game loop is not wired in yet: a play ends at once.
#include "game/play.h"

void PlayGame() {}
