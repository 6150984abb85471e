// Score pop-ups: the points rise from where they were scored and fade out.
#pragma once
#include <vector>

// A floating score text.
struct ore {
  int n = 0;         // the points shown
  float x = 0, y = 0;  // world position of the text's centre
  int t = 0;         // frames left
  int r = 0, g = 0, b = 0;
};

struct PopupState {
  std::vector<ore> scorePopups;  // in creation order; emptied when a play starts
};
PopupState& Popups();

// Adds points to the play's score and starts a pop-up at (x, y) in the colour.
void AddScore(int points, int x, int y, int r, int g, int b);
// The same for a given score (a play world other than the game's own).
void AddScoreTo(int& score, int points, int x, int y, int r, int g, int b);
// Draws and ages the pop-ups (called by EndFrame on every screen; they wait
// while the play is paused).
void DrawScorePopUps();
