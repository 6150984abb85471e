// The program's top level: start-up, the title screen, and the state they share
// with the rest of the game.
#pragma once
#include <string>

#include "engine/flow_state.h"

// The lines of the credits panel on the title.
void FillCredits(FlowState& flow);

// Start-up: tables, debug log, setup, audio driver, graphics and assets. The
// caller has initialised the platform layer.
void StartUp();
// The score file of the run and whether its games are kept: the player's
// board for the player's own play, the file --scores names for any run.
void ChooseScoreFile();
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
// The height on the title of an option line laid out for y at the smallest font.
float OptionLineY(float y);
// A title option: its line at y (laid out as for OptionLineY) and its hint
// indented below it.
void DrawOptionLines(const char* line, const char* hint, float y);
// One frame of the title screen.
void TitleFrame(TitleLoop& t);
// Runs the title screen until the program closes.
void TitleScreen();
// The route a timedemo plays, from the folder the game starts in.
std::string TimedemoRoute();
// The whole program: StartUp then TitleScreen; returns the exit code.
int RunGame();
