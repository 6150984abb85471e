// Minimal common assets until the asset loader lands: the built-in font only.
#include "engine/assets.h"

AssetState& Assets() {
  static AssetState state;
  return state;
}

void LoadCommonAssets() {}
void LoadFonts(float, float) {}
void FontScales(int, float& a, float& b) { a = b = 1; }
int LoadSoundEffects() { return 0; }
