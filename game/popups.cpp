// Score pop-ups are not wired in yet.
#include "game/popups.h"

void DrawScorePopUps() {}
