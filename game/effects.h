// Records of the moving things of a play: hazards, brick pieces and embers,
// and the passes for pieces and embers.
#pragma once
#include <vector>

// A hazard: fireball, crusher or dart.
struct die {
  int x = 0, y = 0;  // top-left of the cell it came from, then moved
  int ang = 0;       // phase angle in degrees
  int t = 0;         // kHazard... type
  int d = 0;         // crusher: 0/1 falling, -1 rising; darts: animation step 0..7
  int anim = 0;
};

// A piece thrown off a crumbling brick.
struct ick {
  float x = 0, y = 0, xs = 0, ys = 0;
  int n = 0;
  float rot = 0, rotgo = 0, alp = 0;
};

// A rising ember around flames.
struct me {
  float x = 0, y = 0, n = 0, rot = 0, rotgo = 0, size = 0, alp = 0;
};

enum HazardType { kFireball = 1, kCrusher = 2, kDartLeft = 3, kDartRight = 4 };

struct EffectState {
  std::vector<die> hazards;  // in creation order
  std::vector<ick> debris;   // in creation order
  // Oldest first; the passes visit the newest first, as if each ember were
  // inserted at the front of the list.
  std::vector<me> embers;
};

// Eight pieces of the brick in the cell whose screen position is (sx, sy).
void AddBrickPieces(EffectState& fx, int sx, int sy, float camX, float camY);
// A new ember at a world position.
void AddEmber(EffectState& fx, float x, float y, float size);
// Moves, fades and draws the brick pieces (unbudgeted).
void DebrisPass(EffectState& fx, float camX, float camY);
// Moves and fades the embers; draws them only when flames are on.
void EmberPass(EffectState& fx, float camX, float camY, int flamesOn);
