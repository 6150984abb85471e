// The state the program's top shares with the screens it runs: the title's
// options and which screen is up. It sits below the top, so the frame routine
// and the screens read it without reaching up into the flow.
#pragma once
#include <string>

struct FlowState {
  std::string credits[100];
  int creditCount = 0;
  int flamesOn = 1;     // F4
  int slowRun = 0;      // F1
  int musicOn = 0;      // M: silence unless the player asks
  int ghostChoice = -1; // G: 0 hidden, 1 shown, -1 not chosen (shown once a best exists)
  int livesOption = 0;  // 0 five lives, 1 three, 2 one
  int controlMode = 0;  // 0 keyboard/joystick, 1 mouse
  int gameState = 0;    // 0 title, 1 playing, 2 pause menu
  int gameStartTime = 0;
  int loadStart = 0;
};
FlowState& Flow();
