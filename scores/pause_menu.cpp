// The pause menu: the frozen play wobbles behind scattered title words and a
// two-item menu. Every action is edge-triggered through one latch.
#include "scores/pause_menu.h"

#include <cmath>
#include <numbers>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/identity.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "scores/controls.h"
#include "scores/menu_input.h"

namespace {

constexpr int32_t kWordSeed = 37171650;  // the words land in the same places every frame
constexpr int kContinue = 1, kQuit = 99;

// Escape or the pad's Start: what opened the menu also leaves it.
bool PauseHeld() { return KeyDown(27) || PadPauseDown(); }

double SinDeg(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

// Title words i = first..last, drawn from the generator's current state.
void ScatterWords(int first, int last, float spin, int W, int H) {
  const std::string title = WindowTitle();
  for (int i = first; i <= last; ++i) {
    SetAngle(spin + 2 * i);
    const int r = Rand(1, 5) * 50, g = Rand(1, 5) * 50, b = Rand(1, 5) * 50;
    SetColourAlpha(r, g, b, 0.4f);
    const int x = Rand(0, W), y = Rand(0, H);
    DrawTextAligned(x, y, title, 1, 1);
  }
}

}  // namespace

int PauseMenu() {
  const int W = Gfx().screenWidth, H = Gfx().screenHeight;
  while (PauseHeld()) IdleWait();

  Image pauseImage = CreateImage(W, H, 1, kImageDynamic);
  GrabImage(pauseImage, 0, 0, 0);
  MidHandleImage(pauseImage);

  int selection = 0;
  MenuLatch menu;  // starts set: a fire held while the menu opens must be let go first
  float phase = 0, spin = 0;
  int result = 0;
  const float boxX = 0.1f * W, boxY = 0.375f * H;
  while (result == 0) {
    BeginFrame(1);
    ResetDrawState();
    SetBlendKind(1);

    phase += 0.4f;
    const float sx = 1.5f + 0.5f * static_cast<float>(SinDeg(phase));
    const float sy = 1.5f + 0.5f * static_cast<float>(SinDeg(phase * 1.3));
    spin += 0.1f;
    SetAngle(spin);
    SetScaleXY(sx, sy);
    DrawImage(pauseImage, W / 2, H / 2, 0);

    SetImageFont(Assets().fonts[7]);
    SeedRnd(kWordSeed);
    ScatterWords(1, 140, spin, W, H);

    SetAngle(0);
    SetScaleXY(1);
    SetColourAlpha(0, 0, 0, 0.5f);
    DrawRect(boxX, boxY, W / 6, H / 4);

    const MenuAction action = TakeMenuAction(menu);
    if (action == MenuAction::Up) --selection;
    if (action == MenuAction::Down) ++selection;
    // Wrap both ways before drawing, so that one item is always highlighted.
    if (selection < 0) selection = 1;
    if (selection > 1) selection = 0;
    if (action == MenuAction::Confirm) result = selection == 0 ? kContinue : kQuit;
    // Backing out of a pause is going on with the play.
    if (action == MenuAction::Back) result = kContinue;

    const int itemY = static_cast<int>(boxY) + 60;
    const char* const items[2] = {"Continue", "Quit"};
    for (int item = 0; item < 2; ++item) {
      const bool chosen = item == selection;
      if (chosen) {
        SetColourAlpha(255, 255, 0, 1);
      } else {
        SetColourAlpha(255, 255, 255, 1);
      }
      const int x = static_cast<int>(boxX + 10 + (chosen ? 20 : 0));
      DrawTextAligned(x, itemY + 60 * item, items[item], 0, 0);
    }

    SetScaleXY(sx, sy);
    ScatterWords(141, 180, spin, W, H);
    SetScaleXY(1);

    EndFrame(0);
    if (PauseHeld()) result = selection == 1 ? kQuit : kContinue;
  }

  SeedRnd(SeedFromClock());
  while (PauseHeld()) IdleWait();
  FreeImage(pauseImage);
  return result;
}
