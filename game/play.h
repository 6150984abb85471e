// One play of the level, from loading it to handing the result to the score list.
#pragma once

// Runs a play until it ends (all coins, no lives, or Quit), then name entry
// and the new score record.
void PlayGame();
