// The player: controls, movement, collisions with the field, pickups, hits.
#pragma once

struct PlayState;
struct PlayWorld;

// The movement controls held in each of the four binding sets.
struct PlayerInput {
  int right[4] = {}, left[4] = {}, jump[4] = {};
};
// Reads the controls of binding sets 1..4 (right 5, left 3, jump 0 or 10).
PlayerInput ReadPlayerInput();

// Picks the animation frame from the previous frame's movement, ages the
// protection, and draws the player (blinking while protected).
void AnimateAndDrawPlayer(PlayWorld& world);
// Runs, jumps and wall jumps from the input; slowRun lowers the speeds.
void MovePlayer(PlayState& play, const PlayerInput& input, int slowRun);
// Landing, head, walls and pickups against the field (after MovePlayer).
void CollidePlayer(PlayWorld& world);
// Turns this frame's hurt flag into a lost life unless protected.
void ResolveHurt(PlayState& play);
