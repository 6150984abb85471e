// Minimal graphics mode until the full mode handling lands: an 800 x 600 window.
#include "engine/graphics_mode.h"

#include "engine/assets.h"
#include "engine/services/graphics.h"

GraphicsState& Gfx() {
  static GraphicsState state;
  return state;
}

void BuildModeList() {}

void ApplyGraphicsSettings() {
  GraphicsState& g = Gfx();
  OpenGraphics(g.chosenWidth, g.chosenHeight, 0, 60);
  SetVirtualResolution(g.screenWidth, g.screenHeight);
  LoadCommonAssets();
  g.graphicsOpen = 1;
}
