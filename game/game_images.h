// The game's own images, reloaded whenever a graphics mode is applied.
#pragma once
#include "engine/services/graphics.h"

struct GameImages {
  Image imgTitle = 0;      // title art
  Image imgPlayer = 0;     // 64 frames of 128 x 128: 0 lives icon, 7 collision mask, 8..20 animation
  Image imgTiles = 0;      // 16 frames of 64 x 64: the cell kinds, 8 the crusher
  Image imgFlame = 0;      // 16 frames of 64 x 64
  Image imgEmber = 0;      // 16 frames of 64 x 64
  Image imgDart = 0;       // 16 frames of 64 x 64: 0..7 right, 8..15 left
  Image imgBrickBits = 0;  // 16 frames of 16 x 16
};
GameImages& GameImg();

// Runs the engine test, then (re)loads the game images from the current
// folder, centre-handled; a missing file leaves its handle 0.
void LoadGameImages();
// The loading alone, without the engine test (tools, tests and benchmarks).
void LoadGameImageFiles();
