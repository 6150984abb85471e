// The ghost: the fastest play of the lives option, run again beside the player
// from the path its hero took. It reads nothing of the play and changes nothing.
#pragma once
#include <vector>

#include "scores/best_times.h"

struct CameraState;

struct Ghost {
  std::vector<TrackStep> track;  // empty: no ghost this play
};

// Whether the ghost is shown for a choice made with G on the title: -1 (none
// made) shows it, as soon as there is a best time to show.
bool GhostShown(int choice);
// The ghost of a play with this lives option: the fastest time's path, when shown.
Ghost ChooseGhost(int livesOption, int choice);
// Draws the ghost where the best play's hero was in this frame of its play:
// one translucent sprite, none once that play had ended.
void DrawGhost(const Ghost& ghost, long frame, const CameraState& cam);
