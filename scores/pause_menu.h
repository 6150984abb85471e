// The pause menu over a frozen play.
#pragma once

// Runs the menu; 1 = continue, 99 = quit the play.
int PauseMenu();
