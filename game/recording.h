// A play's recording: everything a play reads from outside its world, frame by
// frame, as "<frame> <verb> <arguments>" lines, and the path its hero ran.
// The play and its recording give the same path whenever it is played again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/player.h"
#include "scores/best_times.h"

struct PlayWorld;

struct PlayRecorder {
  std::vector<std::string> lines;  // frames count from the play's first
  std::vector<TrackStep> track;    // one step a frame
  // What the lines say is in force now.
  PlayerInput held;
  int flamesOn = -1, screenWidth = -1, screenHeight = -1;
  uint64_t rnd = 0;  // the random state the last frame left
  bool started = false;
};

// Before a frame of play: the lines for what changed since the last frame
// (controls, flames, the screen, and the random generator when something
// outside the play reseeded it, as the pause menu does).
void RecordFrameStart(PlayRecorder& recorder, long frame, const PlayerInput& input, int slowRun,
                      int flamesOn, int screenWidth, int screenHeight);
// After the frame: where and how the hero was drawn, and the random state left.
void RecordFrameEnd(PlayRecorder& recorder, const PlayWorld& world);

// Plays a recording again from the start of the level at levelPath, in world,
// with each frame drawn and heard as in a play (for tests and tools, not
// beside a play); after every frame calls each. Stops when the play ends or
// after the given frames; returns the frames played.
long ReplayRecording(const std::vector<std::string>& lines, int livesOption, long frames,
                     PlayWorld& world, const std::string& levelPath,
                     const std::function<void(const PlayWorld&)>& each);
