// A best-first search over short input segments, run on the game's own frame
// code. Plays branch from compact snapshots; a branch that reaches a new coin
// is kept and the search starts again from there.
#include "tools/route/route_search.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <queue>
#include <string>
#include <unordered_set>

#include "engine/frame.h"
#include "engine/services/random.h"
#include "game/play.h"
#include "game/play_snapshot.h"
#include "game/popups.h"

namespace {

// Segments are short enough to time a jump off a wall or past a fire bar,
// long enough that the search moves a cell or so per step.
constexpr int kSegment = 6;
constexpr float kUnreachable = 1e9f;
// Pixels of distance a frame of time is worth: a little under running speed,
// so the search prefers moving on to waiting but will wait for a hazard.
constexpr float kPixelsPerFrame = 3;

struct Macro {
  uint8_t hold;  // kHoldRight, kHoldLeft or 0 for the whole segment
  int jumpAt;    // the frame of the segment the jump is pressed in, or -1
};

const std::vector<Macro>& Macros() {
  static const std::vector<Macro> macros = [] {
    std::vector<Macro> m;
    for (uint8_t hold : {uint8_t{kHoldRight}, uint8_t{kHoldLeft}, uint8_t{0}})
      for (int jumpAt : {-1, 0, kSegment / 2}) m.push_back({hold, jumpAt});
    return m;
  }();
  return macros;
}

uint8_t MacroKeys(const Macro& m, int frame) {
  return static_cast<uint8_t>(m.hold | (frame == m.jumpAt ? kHoldJump : 0));
}

void StepFrame(PlayWorld& world, uint8_t keys, const RouteOptions& o) {
  PlayerInput input;
  input.right[0] = (keys & kHoldRight) != 0;
  input.left[0] = (keys & kHoldLeft) != 0;
  input.jump[0] = (keys & kHoldJump) != 0;
  BeginFrame(0);
  StepPlay(world, input, 0, 1, o.screenWidth, o.screenHeight);
}

bool Passable(const PlayingField& f, int c, int r) {
  if (!PlayingField::Inside(c, r)) return false;
  const int kind = f.Kind(c, r);
  return !IsSolidKind(kind) && kind != KindLava;
}

// Cells of open space, counted from the sources; -1 where none leads.
std::vector<int> CellDistances(const PlayingField& f, const std::vector<int>& sources) {
  std::vector<int> dist(f.kind.size(), -1);
  std::deque<int> queue;
  for (int i : sources) {
    dist[i] = 0;
    queue.push_back(i);
  }
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const int c = i / kFieldRows, r = i % kFieldRows;
    const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
    for (const auto& n : next) {
      if (!Passable(f, n[0], n[1])) continue;
      const int j = PlayingField::Index(n[0], n[1]);
      if (dist[j] >= 0) continue;
      dist[j] = dist[i] + 1;
      queue.push_back(j);
    }
  }
  return dist;
}

// The middle of the player's body, where the pickups test his mask.
float BodyX(const PlayState& p) { return p.px; }
float BodyY(const PlayState& p) { return p.py - 64; }
int BodyColumn(const PlayState& p) { return static_cast<int>(std::floor(BodyX(p) / kCellSize)); }
int BodyRow(const PlayState& p) { return static_cast<int>(std::floor(BodyY(p) / kCellSize)); }

// How far the body is from the target along open space, in pixels: the best
// of the nearby cells' distances plus the straight way to that cell.
float DistanceToTarget(const std::vector<int>& dist, const PlayState& p) {
  const int bc = BodyColumn(p), br = BodyRow(p);
  float best = kUnreachable;
  for (int c = bc - 1; c <= bc + 1; c++) {
    for (int r = br - 1; r <= br + 1; r++) {
      if (!PlayingField::Inside(c, r)) continue;
      const int d = dist[PlayingField::Index(c, r)];
      if (d < 0) continue;
      const float dx = BodyX(p) - (kCellSize * c + 32.0f), dy = BodyY(p) - (kCellSize * r + 32.0f);
      best = std::min(best, kCellSize * d + std::sqrt(dx * dx + dy * dy));
    }
  }
  return best;
}

// What makes two plays alike enough that only the first needs exploring:
// place, speed, contact and, coarsely, time (hazards move on while waiting).
uint64_t StateKey(const PlayState& p, long startFrame) {
  auto bits = [](long v, int width) { return static_cast<uint64_t>(v) & ((1ull << width) - 1); };
  uint64_t key = bits(static_cast<long>(p.px) / 8, 13);
  key = key << 10 | bits(static_cast<long>(p.py) / 8, 10);
  key = key << 6 | bits(std::lround(p.vx) + 20, 6);
  key = key << 6 | bits(static_cast<long>(p.vy) / 2 + 16, 6);
  key = key << 2 | bits(p.groundTimer > 0 ? 1 : p.groundTimer < 0 ? 2 : 0, 2);
  key = key << 4 | bits((p.wallLock + 32) / 8, 4);
  key = key << 1 | bits(p.jumpArmed, 1);
  key = key << 1 | bits(p.invulnerable > 0, 1);
  key = key << 3 | bits(p.lives, 3);
  key = key << 18 | bits((p.frames - startFrame) / 24, 18);
  return key;
}

struct Node {
  int parent;    // index in the node list, -1 for the root
  int macro;     // the segment that led here from the parent
  long frames;   // frames since the search's root
  float h;       // distance to the target
};

struct Open {
  float f;
  int node;
  bool operator<(const Open& o) const { return f > o.f; }
};

struct Cell {
  int column, row;
};

// The coins still in the field, as cells.
std::vector<Cell> CoinCells(const PlayingField& f) {
  std::vector<Cell> coins;
  for (int c = 0; c < kFieldColumns; c++)
    for (int r = 0; r < kFieldRows; r++)
      if (f.Kind(c, r) == KindCoin) coins.push_back({c, r});
  return coins;
}

class RouteFinder {
 public:
  RouteFinder(const RouteOptions& options, PlayWorld& world)
      : o_(options), w_(world), start_(world) {}

  RouteResult Run() {
    const auto began = std::chrono::steady_clock::now();
    RouteResult result;
    result.coinsTotal = w_.play.coinsTotal;
    const int livesAtStart = w_.play.lives;
    std::vector<int> attempts(kFieldColumns * kFieldRows, 0);
    std::vector<float> nearestH(kFieldColumns * kFieldRows, kUnreachable);
    std::vector<Cell> nearestCell(kFieldColumns * kFieldRows, Cell{-1, -1});
    CompactPlaySnapshot root = start_.Save(w_);
    for (;;) {
      start_.Restore(root, w_);
      if (w_.play.endCode != 0) break;
      const Cell* target = NearestCoin(attempts);
      if (!target) break;
      const int ti = PlayingField::Index(target->column, target->row);
      Attempt a = Search(root, *target);
      // Only a search that took no coin counts against its target: one that
      // took a coin on the way leaves the target first in line.
      if (!a.found) attempts[ti]++;
      if (a.nearestH < nearestH[ti]) nearestH[ti] = a.nearestH, nearestCell[ti] = a.nearestCell;
      if (a.found) {
        result.inputs.insert(result.inputs.end(), a.inputs.begin(), a.inputs.end());
        root = a.state;
        Popups().scorePopups.clear();  // nothing ages them here
        if (o_.verbose) {
          std::string taken;
          for (const Cell& c : coins_) {
            if (w_.field.Kind(c.column, c.row) != KindCoin) {
              char cell[32];
              std::snprintf(cell, sizeof cell, " %d,%d", c.column, c.row);
              taken += cell;
            }
          }
          std::fprintf(stderr, "coin %3d/%d lives %d at frame %6zu (target %d,%d) after %d steps:%s\n",
                       root.play.score, root.play.coinsTotal, root.play.lives, result.inputs.size(),
                       target->column, target->row, a.expansions, taken.c_str());
        }
      } else if (o_.verbose) {
        std::fprintf(stderr, "no way to coin %d,%d yet (nearest %d,%d)\n", target->column,
                     target->row, a.nearestCell.column, a.nearestCell.row);
      }
    }
    start_.Restore(root, w_);
    result.coins = w_.play.score;
    result.livesLeft = w_.play.lives;
    result.livesLost = livesAtStart - w_.play.lives;
    result.playEnded = w_.play.endCode == 1 && w_.play.score == w_.play.coinsTotal;
    for (const Cell& coin : CoinCells(w_.field)) {
      const Cell near = nearestCell[PlayingField::Index(coin.column, coin.row)];
      result.missed.push_back({coin.column, coin.row, near.column, near.row});
    }
    result.framesSimulated = simulated_;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
  }

 private:
  struct Attempt {
    bool found = false;
    std::vector<uint8_t> inputs;
    CompactPlaySnapshot state;
    int expansions = 0;
    float nearestH = kUnreachable;
    Cell nearestCell{-1, -1};
  };

  // The coin closest along open space that has not failed too often; coins
  // the search gave up on come after all the others.
  const Cell* NearestCoin(const std::vector<int>& attempts) {
    coins_ = CoinCells(w_.field);
    const PlayState& p = w_.play;
    std::vector<int> sources;
    for (int c = BodyColumn(p) - 1; c <= BodyColumn(p) + 1; c++)
      for (int r = BodyRow(p) - 1; r <= BodyRow(p) + 1; r++)
        if (Passable(w_.field, c, r)) sources.push_back(PlayingField::Index(c, r));
    const std::vector<int> dist = CellDistances(w_.field, sources);
    const Cell* best = nullptr;
    int bestScore = std::numeric_limits<int>::max();
    for (const Cell& coin : coins_) {
      const int i = PlayingField::Index(coin.column, coin.row);
      if (attempts[i] >= kMaxAttempts) continue;
      // Far-off coins are better than the ones that just failed. A column to
      // the left counts one cell less, one to the right one more, so a coin
      // passed by is fetched at once rather than after the rest of the level.
      const int d = dist[i] < 0 ? 100000 : dist[i];
      const int score = d + (coin.column - BodyColumn(p)) + attempts[i] * 1000;
      if (score < bestScore) bestScore = score, best = &coin;
    }
    return best;
  }

  // Best-first search from root for any new coin, first without losing a
  // life, then (if lives allow) accepting one.
  Attempt Search(const CompactPlaySnapshot& root, const Cell& target) {
    const std::vector<int> dist =
        CellDistances(w_.field, {PlayingField::Index(target.column, target.row)});
    Attempt a = SearchPass(root, dist, false, o_.expansionsPerCoin);
    if (!a.found && root.play.lives > 1) {
      Attempt hurt = SearchPass(root, dist, true, o_.expansionsPerCoin / 2);
      hurt.expansions += a.expansions;
      if (a.nearestH < hurt.nearestH) hurt.nearestH = a.nearestH, hurt.nearestCell = a.nearestCell;
      return hurt;
    }
    return a;
  }

  Attempt SearchPass(const CompactPlaySnapshot& root, const std::vector<int>& dist,
                     bool allowHurt, int budget) {
    Attempt a;
    const int rootScore = root.play.score, rootLives = root.play.lives;
    const long rootFrame = root.play.frames;
    std::vector<Node> nodes;
    std::unordered_set<uint64_t> seen;
    std::priority_queue<Open> open;
    start_.Restore(root, w_);
    nodes.push_back({-1, -1, 0, DistanceToTarget(dist, w_.play)});
    open.push({0, 0});
    seen.insert(StateKey(w_.play, rootFrame));
    std::vector<CompactPlaySnapshot> states(1, root);
    std::vector<int> stateOf(1, 0);
    while (!open.empty() && a.expansions < budget) {
      const int n = open.top().node;
      open.pop();
      a.expansions++;
      // Rebuild the node's play from its parent (children are not stored).
      if (stateOf[n] < 0) {
        start_.Restore(states[stateOf[nodes[n].parent]], w_);
        Play(Macros()[nodes[n].macro]);
        stateOf[n] = static_cast<int>(states.size());
        states.push_back(start_.Save(w_));
      }
      for (int m = 0; m < static_cast<int>(Macros().size()); m++) {
        start_.Restore(states[stateOf[n]], w_);
        Play(Macros()[m]);
        const PlayState& p = w_.play;
        if (p.lives < rootLives && (!allowHurt || p.lives == 0)) continue;
        const int child = static_cast<int>(nodes.size());
        const float h = DistanceToTarget(dist, p);
        nodes.push_back({n, m, p.frames - rootFrame, h});
        stateOf.push_back(-1);
        if (h < a.nearestH) {
          a.nearestH = h;
          a.nearestCell = {BodyColumn(p), BodyRow(p)};
        }
        if (p.score > rootScore) {
          // A coin is kept only where the play can go on unhurt for a while:
          // a catch that lands in a fireball's path is no catch.
          const CompactPlaySnapshot reached = start_.Save(w_);
          int tries = 0;
          if (!allowHurt && !Survives(reached, kSafeSegments, tries)) continue;
          a.found = true;
          a.state = reached;
          a.inputs = PathInputs(nodes, child);
          return a;
        }
        if (p.endCode != 0) continue;
        if (!seen.insert(StateKey(p, rootFrame)).second) continue;
        const float lifeCost = static_cast<float>(rootLives - p.lives) * 600;
        open.push({static_cast<float>(nodes[child].frames) + h / kPixelsPerFrame + lifeCost, child});
      }
    }
    return a;
  }

  // True when some inputs keep the play from losing a life for the next
  // segments (depth-first, still moves first, a bounded number of tries).
  bool Survives(const CompactPlaySnapshot& from, int segments, int& tries) {
    if (segments == 0) return true;
    static const int kOrder[] = {6, 0, 3, 7, 1, 4, 8, 2, 5};  // still, right, left; jumps last
    for (int m : kOrder) {
      if (++tries > kSafetyTries) return false;
      start_.Restore(from, w_);
      Play(Macros()[m]);
      if (w_.play.lives < from.play.lives) continue;
      if (w_.play.endCode != 0) return true;
      if (Survives(start_.Save(w_), segments - 1, tries)) return true;
    }
    return false;
  }

  void Play(const Macro& m) {
    for (int f = 0; f < kSegment; f++) StepFrame(w_, MacroKeys(m, f), o_);
    simulated_ += kSegment;
  }

  static std::vector<uint8_t> PathInputs(const std::vector<Node>& nodes, int leaf) {
    std::vector<int> macros;
    for (int n = leaf; nodes[n].parent >= 0; n = nodes[n].parent) macros.push_back(nodes[n].macro);
    std::vector<uint8_t> inputs;
    for (auto it = macros.rbegin(); it != macros.rend(); ++it)
      for (int f = 0; f < kSegment; f++) inputs.push_back(MacroKeys(Macros()[*it], f));
    return inputs;
  }

  static constexpr int kMaxAttempts = 3;
  static constexpr int kSafeSegments = 5;  // 30 frames
  static constexpr int kSafetyTries = 300;
  const RouteOptions& o_;
  PlayWorld& w_;
  PlayStart start_;
  std::vector<Cell> coins_;
  long simulated_ = 0;
};

}  // namespace

namespace {

// The play as the game's first play of a run starts it: nothing of an
// earlier play (brick hits, embers) left in the world.
PlayWorld& FreshPlay(const RouteOptions& options) {
  PlayWorld& world = World();
  world = PlayWorld{};
  SeedRnd(options.seed);
  StartPlay(world, options.livesOption);
  return world;
}

}  // namespace

RouteResult FindRoute(const RouteOptions& options) {
  PlayWorld& world = FreshPlay(options);
  RouteFinder finder(options, world);
  return finder.Run();
}

RouteResult ReplayRoute(const RouteOptions& options, const std::vector<uint8_t>& inputs) {
  const auto began = std::chrono::steady_clock::now();
  PlayWorld& world = FreshPlay(options);
  RouteResult result;
  result.inputs = inputs;
  const int livesAtStart = world.play.lives;
  result.columns = CountColumns(world);
  result.startX = world.play.px;
  for (uint8_t keys : inputs) {
    if (world.play.endCode != 0) break;
    StepFrame(world, keys, options);
    result.frames.push_back({world.play.px, world.play.score});
    result.framesSimulated++;
  }
  result.coins = world.play.score;
  result.coinsTotal = world.play.coinsTotal;
  result.livesLeft = world.play.lives;
  result.livesLost = livesAtStart - world.play.lives;
  result.playEnded = world.play.endCode == 1 && world.play.score == world.play.coinsTotal;
  for (const Cell& coin : CoinCells(world.field)) result.missed.push_back({coin.column, coin.row});
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return result;
}
