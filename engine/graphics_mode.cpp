// The graphics mode: picks a usable display mode (4:3 or 16:9), opens it in a
// window or full screen, fixes the virtual resolution, and reloads everything
// that lives in the graphics context.
#include "engine/graphics_mode.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/game_hooks.h"
#include "engine/services/log.h"
#include "engine/replay.h"
#include "engine/services/graphics.h"
#include "engine/setup_file.h"

GraphicsState& Gfx() {
  static GraphicsState state;
  return state;
}

namespace {

const char kRule[] = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";

// The virtual screen is 4:3 or 16:9; other shapes would stretch it.
bool UsableMode(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  int64_t w64 = w;
  return w64 * 9 / 16 == h || w64 * 3 / 4 == h;
}

bool Widescreen(int w, int h) { return static_cast<int64_t>(w) * 9 / 16 == h; }

}  // namespace

void BuildModeList() {
  GraphicsState& g = Gfx();
  int* settings = Setup().settings;
  g.modeCount = 0;
  bool found = false;
  if (UsableMode(settings[kSetWidth], settings[kSetHeight])) {
    OfferVirtualMode(settings[kSetWidth], settings[kSetHeight]);
  }
  int count = CountGraphicsModes();
  for (int i = 0; i < count; ++i) {
    GraphicsMode mode = GetGraphicsMode(i);
    if (!UsableMode(mode.width, mode.height)) continue;
    bool seen = false;
    for (int j = 1; j <= g.modeCount && !seen; ++j) {
      seen = g.modeWidth[j] == mode.width && g.modeHeight[j] == mode.height;
    }
    if (seen) continue;
    if (g.modeCount + 1 >= static_cast<int>(std::size(g.modeWidth))) break;  // entries 1..999
    ++g.modeCount;
    g.modeWidth[g.modeCount] = mode.width;
    g.modeHeight[g.modeCount] = mode.height;
    if (mode.width == settings[kSetWidth] && mode.height == settings[kSetHeight]) {
      settings[kSetModeIndex] = g.modeCount;
      g.chosenWidth = mode.width;
      g.chosenHeight = mode.height;
      found = true;
    }
  }
  // A refused request keeps the previous mode; point the index at that one so
  // the settings panel never shows a mode that is not in use.
  for (int j = 1; j <= g.modeCount && !found; ++j) {
    if (g.modeWidth[j] == g.chosenWidth && g.modeHeight[j] == g.chosenHeight) {
      settings[kSetModeIndex] = j;
      found = true;
    }
  }
  settings[kSetWidth] = g.chosenWidth;
  settings[kSetHeight] = g.chosenHeight;
}

void ApplyGraphicsSettings() {
  GraphicsState& g = Gfx();
  int* settings = Setup().settings;
  BuildModeList();

  WriteLog("");
  WriteLog(kRule);
  WriteLog("Applying Graphical Settings");
  // The open window takes the new mode (OpenGraphics below); it is never
  // closed and made again while the game runs.
  if (g.graphicsOpen == 1) WriteLog("\tChanged Graphics Mode ingame.");

  int engine = settings[kSetGfxEngine];
  if (engine == 1) {
    WriteLog("\tUsing DirectX 9 Driver");
  } else if (engine == 2) {
    WriteLog("\tUsing DirectX 7 Driver");
  } else {
    engine = 0;
    WriteLog("\tUsing OpenGL Driver");
  }
  SetGraphicsDriver(engine);

  int depth = 0;
  if (settings[kSetFullscreen] == 1) {
    for (int d : {32, 24, 16}) {
      if (GraphicsModeExists(g.chosenWidth, g.chosenHeight, d, 0)) {
        depth = d;
        break;
      }
    }
    if (depth == 0) AddMessage("Can't set to fullscreen in this resolution.", 1);
  }
  WriteLog("\tResolution : " + std::to_string(g.chosenWidth) + "x" + std::to_string(g.chosenHeight) +
           "," + std::to_string(depth));
  if (!OpenGraphics(g.chosenWidth, g.chosenHeight, depth, 60) && depth != 0) {
    // The display listed the mode but refused it: a window still works.
    AddMessage("Can't set to fullscreen in this resolution.", 1);
    OpenGraphics(g.chosenWidth, g.chosenHeight, 0, 60);
  }

  settings[kSetWidescreen] = 0;
  g.screenWidth = 1280;
  g.screenHeight = 960;
  // The virtual screen's shape decides which hazards are on screen, so a
  // replay keeps the recorded one whatever mode this display gives it.
  if (PlayedWidescreen(Widescreen(g.chosenWidth, g.chosenHeight))) {
    settings[kSetWidescreen] = 1;
    g.screenWidth = 1600;
    g.screenHeight = 900;
    WriteLog("\tWidescreen mode!");
  }
  SetVirtualResolution(g.screenWidth, g.screenHeight);

  LoadCommonAssets();
  if (Hooks().loadGameImages) Hooks().loadGameImages();  // runs the engine test first
  WriteLog(kRule);
}
