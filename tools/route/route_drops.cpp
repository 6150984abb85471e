#include "tools/route/route_drops.h"

#include <cstdlib>
#include <deque>

#include "game/camera.h"
#include "game/effects.h"
#include "game/field.h"

namespace {

// Fireballs rise 256 px above their lava cell's middle: four cells up.
constexpr int kFireballRiseCells = 4;
// The fifth flame of a fire bar turns 160 px from the pivot's middle, and a
// flame's frame is 64 px across.
constexpr int kFireBarReach = 5 * 32 + 32;

std::string At(const char* what, int c, int r) {
  return std::string(what) + " at column " + std::to_string(c) + ", row " + std::to_string(r);
}

void AddFireBar(std::vector<DangerCell>& out, int c, int r) {
  const std::string what = At("fire bar pivoted", c, r);
  const int reachCells = kFireBarReach / kCellSize + 1;
  for (int dc = -reachCells; dc <= reachCells; dc++) {
    for (int dr = -reachCells; dr <= reachCells; dr++) {
      // The nearest point of the cell to the pivot's middle, in pixels.
      const int nx = dc == 0 ? 0 : (std::abs(dc) * kCellSize - kCellSize / 2);
      const int ny = dr == 0 ? 0 : (std::abs(dr) * kCellSize - kCellSize / 2);
      if (nx * nx + ny * ny < kFireBarReach * kFireBarReach && PlayingField::Inside(c + dc, r + dr))
        out.push_back({c + dc, r + dr, what});
    }
  }
}

// A dart flies its launcher's row until a solid cell stops it; one moving
// right passes through launchers of its own kind.
void AddDartLine(std::vector<DangerCell>& out, const PlayingField& field, int c, int r, int step) {
  const std::string what = At("dart from the launcher", c, r);
  for (int x = c + step; PlayingField::Inside(x, r); x += step) {
    const int kind = field.Kind(x, r);
    if (IsSolidKind(kind) && !(step > 0 && kind == KindLauncherRight)) break;
    out.push_back({x, r, what});
  }
}

void AddCrusher(std::vector<DangerCell>& out, const PlayingField& field, int c, int r) {
  const std::string what = At("crusher starting", c, r);
  int top = r, bottom = r;
  while (!SolidCell(field, c, top - 1)) top--;
  while (!SolidCell(field, c, bottom + 1)) bottom++;
  // Its hurting mask lies a column to the left of where it is drawn.
  for (int y = top; y <= bottom; y++) {
    out.push_back({c, y, what});
    if (c > 0) out.push_back({c - 1, y, what});
  }
}

}  // namespace

std::vector<DangerCell> DangerCells(const PlayingField& field, const EffectState& fx) {
  std::vector<DangerCell> out;
  for (int c = 0; c < kFieldColumns; c++) {
    for (int r = 0; r < kFieldRows; r++) {
      const int kind = field.Kind(c, r);
      if (kind == KindLava) out.push_back({c, r, At("lava", c, r)});
      if (kind == KindFireBar) AddFireBar(out, c, r);
      if (kind == KindLauncherLeft) AddDartLine(out, field, c, r, -1);
      if (kind == KindLauncherRight) AddDartLine(out, field, c, r, +1);
    }
  }
  for (const die& h : fx.hazards) {
    const int c = h.x / kCellSize, r = h.y / kCellSize;
    if (h.t == kFireball) {
      for (int y = r - kFireballRiseCells; y < r; y++)
        if (PlayingField::Inside(c, y)) out.push_back({c, y, At("fireball from the lava", c, r)});
    }
    if (h.t == kCrusher) AddCrusher(out, field, c, r);
  }
  return out;
}

std::vector<Drop> FindDrops(const PlayingField& field, const EffectState& fx, int screenWidth,
                            int screenHeight) {
  // The camera keeps a standing hero's feet at this height of the screen, so
  // a landing further below them is out of sight from the edge.
  const float seenBelow = (1 - kCameraFeetFraction) * screenHeight;
  const int rowsPerScreen = (screenHeight + kCellSize - 1) / kCellSize;
  const int sideCells = screenWidth / 2 / kCellSize;
  const std::vector<DangerCell> danger = DangerCells(field, fx);

  std::vector<Drop> drops;
  for (int c = 0; c < kFieldColumns; c++) {
    for (int r = 0; r + 1 < kFieldRows; r++) {
      if (SolidCell(field, c, r) || SolidCell(field, c, r + 1)) continue;
      for (int side : {-1, 1}) {
        const int s = c + side;
        // Nobody walks on a fire bar's pivot.
        if (SolidCell(field, s, r) || !SolidCell(field, s, r + 1) ||
            (PlayingField::Inside(s, r + 1) && field.Kind(s, r + 1) == KindFireBar))
          continue;
        Drop drop{c, r, s, 0, {}};
        while (!SolidCell(field, c, r + 1 + drop.depth)) drop.depth++;
        if (drop.depth * kCellSize <= seenBelow) continue;

        // The cells a faller can pass: open space below the edge, down and
        // sideways, within a screen height of the floor's top.
        std::vector<char> reached(field.kind.size(), 0);
        std::deque<std::pair<int, int>> open{{c, r + 1}};
        reached[PlayingField::Index(c, r + 1)] = 1;
        while (!open.empty()) {
          const auto [x, y] = open.front();
          open.pop_front();
          for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y + 1}}) {
            if (ny > r + rowsPerScreen || std::abs(nx - c) > sideCells) continue;
            if (SolidCell(field, nx, ny) || reached[PlayingField::Index(nx, ny)]) continue;
            reached[PlayingField::Index(nx, ny)] = 1;
            open.push_back({nx, ny});
          }
        }
        for (const DangerCell& d : danger)
          if (reached[PlayingField::Index(d.column, d.row)]) drop.hazards.push_back(d);
        drops.push_back(drop);
      }
    }
  }
  return drops;
}
