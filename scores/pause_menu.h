// The pause menu over a frozen play.
#pragma once
#include "engine/services/graphics.h"

// Runs the menu; 1 = continue, 99 = quit the play.
int PauseMenu();
// The play as the menu froze it at its last opening (0 before any), kept so
// that a quit play can show its end over it.
Image PausedPlayPicture();
