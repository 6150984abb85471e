// The results screen between the end of a play and the name entry.
#pragma once

// What the screen reports of a play.
struct PlayResult {
  int coins = 0, coinsTotal = 0;
  long frames = 0;        // frames of play, 60 a second
  int livesLost = 0;
  int livesOption = 0;    // 0 five lives, 1 three, 2 one
  long bestFrames = 0;    // the best time of the lives option, this play counted; 0 none
  bool newBest = false;   // this play set it
};

// True while an input that confirms the screen is held: Return, Space, a jump
// control of any binding set, or the first mouse button.
bool ResultsConfirmDown();
// Shows the results until the player confirms (a confirm held on entry must
// be let go first).
void ShowResults(const PlayResult& result);
