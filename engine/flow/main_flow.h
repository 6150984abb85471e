// The program's top level: start-up, the title screen, and the state they share
// with the rest of the game.
#pragma once
#include <string>

struct FlowState {
  std::string credits[100];
  int creditCount = 0;
  int flamesOn = 1;     // F4
  int slowRun = 0;      // F1
  int livesOption = 0;  // 0 five lives, 1 three, 2 one
  int controlMode = 0;  // 0 keyboard/joystick, 1 mouse
  int gameState = 0;    // 0 title, 1 playing, 2 pause menu
  int gameStartTime = 0;
  int loadStart = 0;
};
FlowState& Flow();
// The lines of the credits panel on the title.
void FillCredits(FlowState& flow);

// Start-up: tables, debug log, setup, audio driver, graphics and assets. The
// caller has initialised the platform layer.
void StartUp();
// Says on screen, once, which of the player's files could not be read (and so
// stay untouched this run). Start-up calls it when the title is about to
// show: a message posted while loading would be used up by the engine test.
void ShowUnreadableFiles();
// The title screen's own state between frames.
struct TitleLoop {
  int slide = 0;  // frames since entering, 0..32
  bool pressedBefore = false;
  bool startLatch = false;
  bool heldEscape = false;
};
// One frame of the title screen.
void TitleFrame(TitleLoop& t);
// Runs the title screen until the program closes.
void TitleScreen();
// The route a timedemo plays, from the folder the game starts in.
std::string TimedemoRoute();
// The whole program: StartUp then TitleScreen; returns the exit code.
int RunGame();
