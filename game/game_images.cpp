// Loading the game images.
#include "game/game_images.h"

#include <string>

#include "engine/engine_test.h"
#include "engine/services/log.h"

GameImages& GameImg() {
  static GameImages images;
  return images;
}

namespace {

constexpr int kImageFlags = kImageMasked | kImageFiltered;

// Frees the old handle (closing the graphics invalidated it) and loads the
// file: a single image when cell is 0, else count frames of cell x cell.
void Reload(Image& slot, const char* file, int cell, int count) {
  if (slot != 0) FreeImage(slot);
  slot = cell == 0 ? LoadImage(file, kImageFlags)
                   : LoadAnimImage(file, cell, cell, 0, count, kImageFlags);
  if (slot == 0) WriteLog(std::string("\tMissing image ") + file);
}

}  // namespace

void LoadGameImages() {
  EngineTest(60, 2);
  LoadGameImageFiles();
}

void LoadGameImageFiles() {
  GameImages& g = GameImg();
  // Every game image is drawn and collision-tested about its centre.
  AutoMidHandle(true);
  Reload(g.imgTitle, "inavelmocostume.png", 0, 1);
  Reload(g.imgPlayer, "usezanku.png", 128, 64);
  Reload(g.imgTiles, "BG.png", 64, 16);
  Reload(g.imgFlame, "flame.png", 64, 16);
  Reload(g.imgEmber, "flameb.png", 64, 16);
  Reload(g.imgDart, "dart.png", 64, 16);
  Reload(g.imgBrickBits, "ILoveMyBrick.png", 16, 16);
}
