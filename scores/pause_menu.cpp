// The pause menu: the frozen play wobbles behind scattered title words, dimmed
// under a solid panel with the menu. Every action is edge-triggered through
// one latch.
#include "scores/pause_menu.h"

#include <algorithm>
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
constexpr int kWords = 180;
constexpr float kItemScale = 0.6f;  // of the title's font: large, yet smaller than the title
constexpr int kPad = 24;            // inside the panel, around its texts

struct PauseState {
  Image picture = 0;  // the frozen play of the last opening
};

PauseState& Pause() {
  static PauseState state;
  return state;
}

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

// The menu over the dimmed scene: a solid panel whose corner stays where the
// menu always stood and which grows to hold "Paused" and the two items.
void DrawPausePanel(int selection, int W, int H) {
  const char* const items[2] = {"Continue", "Quit"};
  const float boxX = 0.1f * W, boxY = 0.375f * H;
  SetImageFont(Assets().fonts[6]);
  const float titleW = TextWidth("Paused"), titleH = TextHeight();
  const float itemH = TextHeight() * kItemScale;
  float itemsW = 0;
  for (const char* item : items) itemsW = std::max(itemsW, TextWidth(item) * kItemScale);
  const float w = std::max(W / 6.0f, std::max(titleW, itemsW + 20) + 2 * kPad);
  const float itemY = boxY + kPad + titleH + itemH / 2;
  const float h = std::max(H / 4.0f, itemY + 2 * itemH + kPad - boxY);

  SetColourAlpha(0, 0, 0, 0.55f);  // quiets the wobble and the words behind the panel
  DrawRect(0, 0, W, H);
  SetColourAlpha(180, 255, 180, 1);
  DrawRect(boxX - 2, boxY - 2, w + 4, h + 4);
  SetColourAlpha(16, 20, 48, 1);
  DrawRect(boxX, boxY, w, h);

  SetColourAlpha(255, 255, 255, 1);
  DrawTextAligned(boxX + kPad, boxY + kPad, "Paused", 0, 0);
  SetScaleXY(kItemScale);
  for (int item = 0; item < 2; ++item) {
    const bool chosen = item == selection;
    if (chosen) {
      SetColourAlpha(255, 255, 0, 1);
    } else {
      SetColourAlpha(255, 255, 255, 1);
    }
    const int x = static_cast<int>(boxX + kPad + (chosen ? 20 : 0));
    DrawTextAligned(x, static_cast<int>(itemY + itemH * item), items[item], 0, 0);
  }
  SetScaleXY(1);
}

}  // namespace

Image PausedPlayPicture() { return Pause().picture; }

int PauseMenu() {
  const int W = Gfx().screenWidth, H = Gfx().screenHeight;
  while (PauseHeld()) IdleWait();

  // The last opening's picture is no longer needed: the play it froze went on.
  Image& pauseImage = Pause().picture;
  if (pauseImage) FreeImage(pauseImage);
  pauseImage = CreateImage(W, H, 1, kImageDynamic);
  GrabImage(pauseImage, 0, 0, 0);
  MidHandleImage(pauseImage);

  int selection = 0;
  MenuLatch menu;  // starts set: a fire held while the menu opens must be let go first
  float phase = 0, spin = 0;
  int result = 0;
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

    // All the words lie under the panel: crossing its text they made it unreadable.
    SetImageFont(Assets().fonts[7]);
    SeedRnd(kWordSeed);
    ScatterWords(1, kWords, spin, W, H);
    SetAngle(0);
    SetScaleXY(1);

    const MenuAction action = TakeMenuAction(menu);
    if (action == MenuAction::Up) --selection;
    if (action == MenuAction::Down) ++selection;
    // Wrap both ways before drawing, so that one item is always highlighted.
    if (selection < 0) selection = 1;
    if (selection > 1) selection = 0;
    if (action == MenuAction::Confirm) result = selection == 0 ? kContinue : kQuit;
    // Backing out of a pause is going on with the play.
    if (action == MenuAction::Back) result = kContinue;

    DrawPausePanel(selection, W, H);

    EndFrame(0);
    if (PauseHeld()) result = selection == 1 ? kQuit : kContinue;
  }

  SeedRnd(SeedFromClock());
  while (PauseHeld()) IdleWait();
  return result;
}
