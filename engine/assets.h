// The engine's common assets: fonts, icons, logos, the badge sound and strip,
// the splash, and the numbered sound effects.
#pragma once
#include "engine/services/audio.h"
#include "engine/services/graphics.h"

struct AssetState {
  Font fonts[20] = {};
  Sound sounds[201] = {};  // sound effects 1..200
  Image imgIcons = 0, imgIconsCrisp = 0, imgLogo = 0, imgCommunityLogo = 0, imgBadges = 0;
  Sound sndBadge = 0;
  float fontScaleA = 1, fontScaleB = 1;
};
AssetState& Assets();

// The blue diagonal stripes behind the splash and the engine test.
void DrawBlueStripes();
// Loads (again) everything of the table above; shows the splash on the first call.
void LoadCommonAssets();
// Loads the 13 font slots from the current folder with the given factors.
void LoadFonts(float scaleA, float scaleB);
// The factors for a display width.
void FontScales(int chosenWidth, float& scaleA, float& scaleB);
// A 16-pixel font at every resolution (slot 3 unenlarged, slot 9 enlarged), for
// layouts whose lines stand only 16 to 18 pixels apart.
Font CompactFont();
// The pixel size of font slot 1..13 under the given factors (0 for other slots).
int FontSize(int slot, float scaleA, float scaleB);
// Loads sound effects 1..200 from the current folder; missing numbers keep
// their entry. Returns how many loaded.
int LoadSoundEffects();
