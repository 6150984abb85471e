// The engine's common assets, reloaded every time the graphics mode is
// applied (closing the graphics invalidates images and fonts). Old handles are
// freed before their slots are refilled so that a mode change leaks nothing.
#include "engine/assets.h"

#include <string>

#include "engine/channels.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/game_hooks.h"
#include "engine/graphics_mode.h"
#include "engine/services/log.h"
#include "engine/services/files.h"
#include "engine/services/text.h"
#include "engine/setup_file.h"

AssetState& Assets() {
  static AssetState state;
  return state;
}

namespace {

// Which of the two scale factors a font slot follows.
enum FontFactor { kFactorA, kFactorB, kFactorNone };

struct FontSlot {
  const char* file;
  int baseSize;
  FontFactor factor;
};

// Slots 1..13; the display font of slots 10..13 is never scaled.
const FontSlot kFontTable[14] = {
    {nullptr, 0, kFactorNone},
    {"SVBasicManual.ttf", 24, kFactorA},
    {"SVBasicManual.ttf", 16, kFactorB},
    {"SVBasicManual.ttf", 16, kFactorB},
    {"SVBasicManual.ttf", 20, kFactorA},
    {"Blue Highway.ttf", 96, kFactorA},
    {"Blue Highway.ttf", 72, kFactorA},
    {"Blue Highway.ttf", 32, kFactorA},
    {"SVBasicManual.ttf", 32, kFactorA},
    {"SVBasicManual.ttf", 14, kFactorA},
    {"Acknowledge TT BRK.ttf", 112, kFactorNone},
    {"Acknowledge TT BRK.ttf", 96, kFactorNone},
    {"Acknowledge TT BRK.ttf", 32, kFactorNone},
    {"Acknowledge TT BRK.ttf", 20, kFactorNone},
};

void ReplaceImage(Image& slot, Image fresh) {
  if (slot) FreeImage(slot);
  slot = fresh;
}

void ReplaceSound(Sound& slot, Sound fresh) {
  if (slot) FreeSound(slot);
  slot = fresh;
}

// The once-per-run splash: blue diagonal stripes, both logos and the jingle.
void ShowSplash() {
  const GraphicsState& g = Gfx();
  const AssetState& a = Assets();
  const int* settings = Setup().settings;
  BeginFrame(1);
  DrawBlueStripes();
  ResetDrawState();
  SetScaleXY(1.5f);
  DrawImage(a.imgLogo, 0.4f * g.screenHeight, 0.3f * g.screenHeight, 0);
  DrawImage(a.imgCommunityLogo, g.screenWidth - 0.4f * g.screenHeight, 0.7f * g.screenHeight, 0);
  SetScaleXY(1);
  Channel jingle = CueSound(a.sndBadge, 0);
  Channels().slot[256] = jingle;
  if (jingle) {
    float volume = settings[kSetSoundVolume] * static_cast<float>(settings[kSetMasterVolume]) / 100 / 100;
    SetChannelVolume(jingle, volume);
    SetChannelPaused(jingle, 0);
  }
  Flip(-1);
  Gfx().graphicsOpen = 1;
}

}  // namespace

void DrawBlueStripes() {
  const GraphicsState& g = Gfx();
  ResetDrawState();
  SetAngle(-45);
  // Rotated bands, each a little bluer: stripes brightening from one corner.
  float v = 50;
  for (int y = 0; y <= g.screenHeight; y += 10) {
    v += 0.5f;
    SetColourAlpha(0, 0, v);
    DrawRect(-100, 3.0f * y, g.screenWidth + 1800.0f, 30);
  }
}

void FontScales(int chosenWidth, float& scaleA, float& scaleB) {
  scaleA = 1;
  scaleB = 1;
  if (chosenWidth < 900) {
    scaleA = 1.2f;
    scaleB = 1.4f;
  }
  if (chosenWidth < 600) {
    scaleA = 1.5f;
    scaleB = 2.0f;
  }
}

Font CompactFont() {
  const AssetState& a = Assets();
  return a.fontScaleB > 1 ? a.fonts[9] : a.fonts[3];
}

int FontSize(int slot, float scaleA, float scaleB) {
  if (slot < 1 || slot > 13) return 0;
  const FontSlot& f = kFontTable[slot];
  float factor = f.factor == kFactorA ? scaleA : f.factor == kFactorB ? scaleB : 1.0f;
  return static_cast<int>(f.baseSize * factor);
}

// Names in the log a data file that could not be loaded; the game goes on without it.
static int Logged(int handle, const std::string& file) {
  if (handle == 0) WriteLog("\tCould not load " + file);
  return handle;
}

void LoadFonts(float scaleA, float scaleB) {
  AssetState& a = Assets();
  SetImageFont(0);  // the old fonts go away below
  for (int slot = 1; slot <= 13; ++slot) {
    if (a.fonts[slot]) FreeFont(a.fonts[slot]);
    a.fonts[slot] = Logged(LoadImageFont(kFontTable[slot].file, FontSize(slot, scaleA, scaleB), kFontSmooth),
                           kFontTable[slot].file);
  }
}

int LoadSoundEffects() {
  AssetState& a = Assets();
  int loaded = 0;
  for (int i = 1; i <= 200; ++i) {
    std::string name = Right("000" + std::to_string(i), 3) + ".wav";
    if (FileType(name) == 0) continue;  // a gap keeps whatever the slot held
    WriteLog("\tSFX(" + std::to_string(i) + ")");
    ReplaceSound(a.sounds[i], Logged(LoadSound(name, 0), name));
    if (a.sounds[i]) ++loaded;
  }
  return loaded;
}

void LoadCommonAssets() {
  AssetState& a = Assets();
  GraphicsState& g = Gfx();
  AutoMidHandle(true);

  WriteLog("");
  WriteLog("Loading : Common Objects");
  WriteLog("");
  WriteLog("Switching to Default Folder");
  WriteLog("");
  std::string gameFolder = CurrentDir();
  ChangeDir("../");
  ChangeDir("Common/");

  WriteLog("\tDefault Fonts");
  FontScales(g.chosenWidth, a.fontScaleA, a.fontScaleB);
  LoadFonts(a.fontScaleA, a.fontScaleB);
  SetImageFont(a.fonts[1]);

  WriteLog("\tDefault Icons");
  ReplaceImage(a.imgIcons, Logged(LoadAnimImage("icons.png", 16, 16, 0, 64, kImageMasked | kImageFiltered), "icons.png"));
  ReplaceImage(a.imgIconsCrisp, LoadAnimImage("icons.png", 16, 16, 0, 64, kImageMasked));

  WriteLog("\tLogos");
  ReplaceImage(a.imgLogo, Logged(LoadImage("logo.png", kImageMasked | kImageFiltered), "logo.png"));
  ReplaceImage(a.imgCommunityLogo, Logged(LoadImage("Grellow.png", kImageMasked | kImageFiltered), "Grellow.png"));

  WriteLog("\tBadgeGet");
  ReplaceSound(a.sndBadge, Logged(LoadSound("badgeget.wav", 0), "badgeget.wav"));

  if (g.graphicsOpen == 0) ShowSplash();

  WriteLog("");
  WriteLog("Switching to Game Folder");
  // Back by full path: a missing "Common/" must not leave us a level too high.
  ChangeDir(gameFolder);

  ReplaceImage(a.imgBadges, Logged(LoadAnimImage("badges.png", 64, 64, 0, 16, kImageMasked | kImageFiltered), "badges.png"));

  WriteLog("");
  WriteLog("Loading Sound effects");
  LoadSoundEffects();
  WriteLog("Sounds loaded");
  WriteLog("");

  // Read once per run: reading again on a mode change would drop the games
  // finished since start-up.
  if (!g.scoresLoaded) {
    if (Hooks().loadScores) Hooks().loadScores();
    g.scoresLoaded = true;
  }
}
