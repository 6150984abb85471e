// The graphics mode: the usable display modes, the window or full screen, and
// the fixed virtual drawing resolution every screen draws in.
#pragma once

struct GraphicsState {
  int chosenWidth = 800, chosenHeight = 600;  // the display mode in use
  int modeWidth[1000] = {}, modeHeight[1000] = {};
  int modeCount = 0;
  int screenWidth = 1280, screenHeight = 960;  // virtual resolution
  int graphicsOpen = 0;
  bool scoresLoaded = false;  // the score file is read once per run
};
GraphicsState& Gfx();

// Opens the configured mode (falling back to the previous one), sets the
// virtual resolution, and reloads the common assets and the game images.
void ApplyGraphicsSettings();
// Rebuilds the list of usable (4:3 and 16:9) modes from the display's list.
void BuildModeList();
