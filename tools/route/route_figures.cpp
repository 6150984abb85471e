/*
 * Counts coins and hazard cells per column of a level, then MeasureRoute walks a recorded way, one
 * entry per frame with the hero's x and coins so far. It sums movement each way, spreads collected
 * coins over four quarters of the run and finds the longest run of frames without a coin. Using
 * CountColumns' result, it then slides a window of kStretchColumns columns over the span the hero
 * covered to find the stretches with fewest coins and fewest hazards.
 */
#include "tools/route/route_figures.h"

#include <algorithm>
#include <cmath>

#include "game/play_state.h"

ColumnCounts CountColumns(const PlayWorld& world) {
  ColumnCounts counts;
  counts.coins.assign(kFieldColumns, 0);
  counts.hazards.assign(kFieldColumns, 0);
  for (int c = 0; c < kFieldColumns; c++) {
    for (int r = 0; r < kFieldRows; r++) {
      const int kind = world.field.Kind(c, r);
      if (kind == KindCoin) counts.coins[c]++;
      // Brick kinds 1 to 4 are counted as hazards along with lava, fire bars and launchers.
      const bool hazard = kind == KindLava || kind == KindFireBar ||
                          (kind >= KindBrick1 && kind <= KindBrick4) ||
                          kind == KindLauncherLeft || kind == KindLauncherRight;
      if (hazard) counts.hazards[c]++;
    }
  }
  // Crushers leave their cells empty; they live in the hazard list.
  for (const die& h : world.fx.hazards) {
    // A crusher's pixel x gives its column; one outside the field is left uncounted.
    const int c = h.x / kCellSize;
    if (h.t == kCrusher && c >= 0 && c < kFieldColumns) counts.hazards[c]++;
  }
  return counts;
}

namespace {

int ColumnOf(float x) {
  // Flooring before the clamp keeps x just left of 0 out of column 0's arithmetic; any result is
  // clamped into the field.
  return std::clamp(static_cast<int>(std::floor(x / kCellSize)), 0, kFieldColumns - 1);
}

}  // namespace

RouteFigures MeasureRoute(const std::vector<RouteFrame>& frames, const ColumnCounts& columns,
                          float startX) {
  RouteFigures f;
  f.frames = static_cast<int>(frames.size());
  f.firstColumn = f.lastColumn = ColumnOf(startX);
  float x = startX;
  int coins = 0, lastCoinFrame = 0;
  for (int i = 0; i < f.frames; i++) {
    const RouteFrame& now = frames[i];
    const float dx = now.px - x;
    (dx < 0 ? f.leftward : f.rightward) += std::fabs(dx);
    x = now.px;
    f.firstColumn = std::min(f.firstColumn, ColumnOf(x));
    f.lastColumn = std::max(f.lastColumn, ColumnOf(x));
    if (now.coins > coins) {
      // A frame's quarter by its number 1..frames, so each quarter has its share.
      const int quarter = std::min(3, 4 * i / f.frames);
      f.coinsByQuarter[quarter] += now.coins - coins;
      // Gaps are counted in 1-based frame numbers: coins at frames 10, 11, 41 and 150 give gaps of
      // 10, 1, 30 and 109.
      f.longestWithoutCoin = std::max(f.longestWithoutCoin, i + 1 - lastCoinFrame);
      lastCoinFrame = i + 1;
      coins = now.coins;
    }
  }
  f.coins = coins;
  // This counts the frames after the last coin; it is 0 when the final frame brought one, and 0
  // for an empty way.
  f.longestWithoutCoin = std::max(f.longestWithoutCoin, f.frames - lastCoinFrame);
  // A way shorter than a stretch is one stretch.
  const int lastStart = std::max(f.firstColumn, f.lastColumn - kStretchColumns + 1);
  // -1 means no stretch has been seen yet; the strict < keeps the leftmost of equal stretches, so
  // hazards 3 3 2 3 3 from column 2 give column 4.
  f.fewestCoins = f.fewestHazards = -1;
  for (int s = f.firstColumn; s <= lastStart; s++) {
    const int end = std::min(f.lastColumn, s + kStretchColumns - 1);
    int stretchCoins = 0, stretchHazards = 0;
    for (int c = s; c <= end; c++) {
      stretchCoins += columns.coins[c];
      stretchHazards += columns.hazards[c];
    }
    if (f.fewestCoins < 0 || stretchCoins < f.fewestCoins) f.fewestCoins = stretchCoins, f.fewestCoinsAt = s;
    if (f.fewestHazards < 0 || stretchHazards < f.fewestHazards)
      f.fewestHazards = stretchHazards, f.fewestHazardsAt = s;
  }
  return f;
}
