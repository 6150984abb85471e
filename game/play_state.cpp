// The world of the play and its reset.
#include "game/play_state.h"

PlayWorld& World() {
  static PlayWorld world;  // built anew by every play (StartPlay)
  return world;
}

int LivesForOption(int livesOption) { return livesOption == 1 ? 3 : livesOption == 2 ? 1 : 5; }

void ResetPlayState(PlayState& play, const LevelInfo& level, int livesOption) {
  play = PlayState{};
  play.px = level.startX;
  play.py = level.startY;
  play.coinsTotal = level.coinsTotal;
  play.lives = LivesForOption(livesOption);
}
