// The pause menu is not wired in yet: a play continues at once.
#include "scores/pause_menu.h"

int PauseMenu() { return 1; }
