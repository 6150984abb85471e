// How a route plays: whether its coins come evenly, whether it keeps moving
// on to the right, and whether every stretch of its way has something in it.
#pragma once
#include <vector>

struct PlayWorld;

// Where the play stood after one frame of the route.
struct RouteFrame {
  float px = 0;   // the player's x, world pixels
  int coins = 0;  // coins taken so far
};

// What the level holds in each of its columns, as loaded for the play.
struct ColumnCounts {
  std::vector<int> coins;    // coin cells
  std::vector<int> hazards;  // lava, fire-bar pivots, bricks, launchers, crushers
};
ColumnCounts CountColumns(const PlayWorld& world);

constexpr int kStretchColumns = 20;

struct RouteFigures {
  int frames = 0, coins = 0;
  int coinsByQuarter[4] = {};     // coins taken in each quarter of the frames
  int longestWithoutCoin = 0;     // frames, from the start or a coin to the next coin
  double leftward = 0, rightward = 0;  // pixels travelled each way
  int firstColumn = 0, lastColumn = 0;  // the columns the route's way spans
  // The poorest stretch of kStretchColumns columns along the way (first
  // column of the stretch), by coins and by hazards.
  int fewestCoins = 0, fewestCoinsAt = 0;
  int fewestHazards = 0, fewestHazardsAt = 0;
};

// The figures of a route from its frames and the columns of its level.
RouteFigures MeasureRoute(const std::vector<RouteFrame>& frames, const ColumnCounts& columns,
                          float startX);
