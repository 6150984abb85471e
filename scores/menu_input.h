// What a menu is asked to do, from the keys and the pads alike: move the
// focus, change a value, confirm, back out. Every screen with a focus reads
// its actions here, so they all answer the same inputs.
#pragma once

enum class MenuAction { None, Up, Down, Left, Right, Confirm, Back };

// Who reads: a screen, or the settings panel, which lies over every screen
// and takes the menu inputs from it while it is open.
enum class MenuLayer { Screen, Panel };

// The latch that makes every action edge-triggered: set when an action is
// taken, cleared in a frame in which no menu input is held. It starts set,
// so an input held as the menu opens must be let go first.
struct MenuLatch {
  bool latch = true;
};

// The action pressed this frame, or None. Up, Down, Left and Right are the
// arrows, the up/down/left/right controls of any binding set and the first
// pad's defaults; Confirm is Return, Space, the start and fire controls (10,
// 11) and the pad's A; Back is the pad's B, and Escape on screens (the panel
// leaves Escape to the screen below: it pauses a play and leaves the title;
// Tab closes the panel). A screen gets None while the settings panel is open.
MenuAction TakeMenuAction(MenuLatch& menu, MenuLayer layer = MenuLayer::Screen);
