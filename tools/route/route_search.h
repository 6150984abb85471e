// The route search: plays the real game code from saved states, trying short
// input segments toward the nearest coin not yet taken, until every coin is
// taken or the rest are out of reach.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/route/route_figures.h"

// The controls held in one frame of a play, as bits.
enum RouteKeys : uint8_t { kHoldRight = 1, kHoldLeft = 2, kHoldJump = 4 };

struct RouteOptions {
  int livesOption = 0;         // 0 five lives, 1 three, 2 one
  int seed = 1;                // the play's random seed
  int screenWidth = 1280, screenHeight = 960;
  int expansionsPerCoin = 1500;  // search effort before a coin counts as out of reach
  bool verbose = false;
};

// A coin the search could not reach, and how close it came.
struct MissedCoin {
  int column = 0, row = 0;
  int nearestColumn = -1, nearestRow = -1;  // the player's cell closest to it
};

struct RouteResult {
  std::vector<uint8_t> inputs;  // RouteKeys held in each frame of the play
  int coins = 0, coinsTotal = 0;
  int livesLost = 0, livesLeft = 0;
  bool playEnded = false;  // the last frame took the last coin
  std::vector<MissedCoin> missed;
  long framesSimulated = 0;  // every frame the search played, tried or kept
  // Filled by ReplayRoute: where each frame left the play, and the level.
  std::vector<RouteFrame> frames;
  ColumnCounts columns;
  float startX = 0;
  double seconds = 0;
};

// Searches a route through the level loaded in the game's world from the
// current folder ("levels/001.png"), with the game images already loaded.
RouteResult FindRoute(const RouteOptions& options);
// Plays the inputs from a fresh start and says how the play stands after them.
RouteResult ReplayRoute(const RouteOptions& options, const std::vector<uint8_t>& inputs);
