// Everything one play changes, in plain structs, so that a play can be saved
// and restored exactly by copying them (together with the random state).
#pragma once
#include "game/camera.h"
#include "game/effects.h"
#include "game/field.h"

// The player and the other per-play values, reset in one place (ResetPlayState).
struct PlayState {
  float px = 0, py = 0;  // middle of the player's feet, world pixels
  float vx = 0, vy = 0;  // pixels per frame, positive right and down
  int facing = 1;        // +1 right, -1 left
  int animTick = 24;     // image frame = animTick / 3 + 8
  int moveState = 0;     // 0 still, 1 running, 2 against a wall
  int noRight = 0, noLeft = 0;
  int groundTimer = 0;   // > 0 frames of ground contact left, -1 against a wall
  int wallKick = 0;      // horizontal speed of the next wall jump
  int wallLock = 0;      // < 0 blocks left input, > 0 blocks right input
  int jumpArmed = 0;     // jump released for a frame since the last jump
  int hurt = 0;          // something touched the player this frame
  int invulnerable = 0;  // frames of protection left
  int lives = 0;
  int endCode = 0;       // 0 playing, 1 over, 99 quit
  int score = 0;
  int coinsTotal = 0;
  int badgeCount = 0;
  int best[31] = {};     // per-play values 1..30 of the score record
  long frames = 0;       // frames played
  // Where and how the player was drawn this frame (a recording's track).
  float drawnX = 0, drawnY = 0;
  int drawnFrame = 8, drawnFacing = 1;
};

// The whole world of a play: the player, the field, the moving things, the camera.
struct PlayWorld {
  PlayState play;
  PlayingField field;
  EffectState fx;
  CameraState cam;
};
// The one world the game plays in; StartPlay builds it anew for every play.
PlayWorld& World();

// Lives for a lives option: 0 five, 1 three, 2 one.
int LivesForOption(int livesOption);
// Sets every per-play value for a new play from the level's start.
void ResetPlayState(PlayState& play, const LevelInfo& level, int livesOption);
