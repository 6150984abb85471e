// Menu actions from keys, bound controls and the first pad's defaults.
#include "scores/menu_input.h"

#include "engine/frame.h"
#include "engine/services/input.h"
#include "scores/controls.h"

namespace {

constexpr int kReturn = 13, kEscape = 27, kSpace = 32;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

bool AnyControl(int action) {
  for (int set = 1; set <= 4; ++set)
    if (ControlDown(action, set)) return true;
  return false;
}

// Held now, in the order they are taken when several are held at once.
MenuAction HeldAction(MenuLayer layer) {
  if (KeyDown(kUp) || AnyControl(0)) return MenuAction::Up;
  if (KeyDown(kDown) || AnyControl(8)) return MenuAction::Down;
  if (KeyDown(kLeft) || AnyControl(3)) return MenuAction::Left;
  if (KeyDown(kRight) || AnyControl(5)) return MenuAction::Right;
  if (KeyDown(kReturn) || KeyDown(kSpace) || AnyControl(10) || AnyControl(11))
    return MenuAction::Confirm;
  if (PadBackDown() || (layer == MenuLayer::Screen && KeyDown(kEscape))) return MenuAction::Back;
  return MenuAction::None;
}

}  // namespace

MenuAction TakeMenuAction(MenuLatch& menu, MenuLayer layer) {
  if (layer == MenuLayer::Screen && Frame().settingsOpen == 1) {
    menu.latch = true;  // what the panel took is let go before the screen acts again
    return MenuAction::None;
  }
  const MenuAction held = HeldAction(layer);
  if (held == MenuAction::None) {
    menu.latch = false;
    return MenuAction::None;
  }
  if (menu.latch) return MenuAction::None;
  menu.latch = true;
  return held;
}
