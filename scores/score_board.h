// The score board on the title screen, and the name entry after a play.
#pragma once

struct BoardState {
  int BoardScroll = 0;
  int BoardPinned = 0;
};
BoardState& Board();

// Ranks, prunes and draws the board (once per title frame).
void DrawScoreBoard(int slide, int gameMode, int level, int gameFlags);
// Lets the player confirm or edit PlayerName.
void EnterName();
