// The score board is not wired in yet.
#include "scores/score_board.h"

BoardState& Board() {
  static BoardState state;
  return state;
}

void DrawScoreBoard(int, int, int, int) {}
void EnterName() {}
