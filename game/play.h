// One play of the level, from loading it to handing the result to the score list.
#pragma once
#include <functional>
#include <string>

#include "engine/draw_helpers.h"
#include "game/player.h"

struct PlayWorld;
struct PlayState;
struct PlayRecorder;
struct Ghost;

// The coin counter's inks: the light green fill ringed by a dark translucent
// outline, so that it reads over the lightest tile as well as the dark sky.
inline constexpr TextInk kHudFill{180, 255, 180, 1};
inline constexpr TextInk kHudOutline{0, 0, 0, 0.75f};
inline constexpr int kHudOutlineWidth = 2;

inline const std::string kLevelPath = "levels/001.png";

// Runs a play until it ends (all coins, no lives, or Quit), with the ghost of
// the best time when the player wants it; then the results, the name entry,
// the new score record and, when every coin was taken, the time.
void PlayGame(const std::string& levelPath = kLevelPath);
// The play alone, without the hand-off: from its start until it ends or
// stop, asked after every frame, says so. Gives the world as the play left it.
// A recorder (when given) records it; a ghost (when given) runs beside it.
PlayWorld& PlayUntil(const std::function<bool()>& stop, PlayRecorder* recorder = nullptr,
                     const Ghost* ghost = nullptr, const std::string& levelPath = kLevelPath);

// The start of a play in a world: builds the world anew (field, hazards,
// effects, camera, player) and empties the score pop-ups, reads the level and
// places the camera. The random generator is seeded by the caller.
void StartPlay(PlayWorld& world, int livesOption, const std::string& levelPath = kLevelPath);
// The game's part of one frame, between BeginFrame and EndFrame: camera,
// field, pieces, player, hazards, fire and lava, embers, hits and the display.
// A play and its input fully decide it (the random generator included).
void StepPlay(PlayWorld& world, const PlayerInput& input, int slowRun, int flamesOn,
              int screenWidth, int screenHeight);
// One whole frame of the game's own play: BeginFrame, F4, StepPlay with the
// held controls (noted by the recorder when given), the ghost (when given),
// EndFrame, and the game-over text when the play has ended. True once the
// play is over.
bool PlayFrame(PlayWorld& world, PlayRecorder* recorder = nullptr, const Ghost* ghost = nullptr);
// The heads-up display: coins, running time and lives.
void DrawHud(const PlayState& play, int screenWidth, int screenHeight);
