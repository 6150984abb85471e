// Drops: falls deeper than the camera shows below a standing hero. A falling
// hero outruns the camera (it trails him by up to 256 px), so whatever hurts
// in the first screen height under a drop's entry is met unseen.
#pragma once
#include <string>
#include <vector>

struct EffectState;
struct PlayingField;

// A cell where something can hurt the hero, and what does it.
struct DangerCell {
  int column = 0, row = 0;
  std::string what;  // e.g. "dart from the launcher at column 424, row 33"
};

// An edge of a floor over a fall, and what hurts in its first screen height.
struct Drop {
  int column = 0, row = 0;  // the empty cell stepped into, beside the floor
  int fromColumn = 0;       // the floor's column the hero steps off
  int depth = 0;            // rows fallen to the next floor
  std::vector<DangerCell> hazards;
};

// Every cell where a hazard can reach the hero: lava, fireballs with the
// cells they rise through, fire bars' sweep, crushers' columns (and the
// column to their left, where their mask lies) and darts' flight lines.
std::vector<DangerCell> DangerCells(const PlayingField& field, const EffectState& fx);

// Every drop of the level for a screen of the given size, each with the
// hazards that reach the cells a hero falling from it can pass through in
// the first screen height below the floor's top (within half a screen's
// width of the edge).
std::vector<Drop> FindDrops(const PlayingField& field, const EffectState& fx, int screenWidth,
                            int screenHeight);
