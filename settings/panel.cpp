// The settings panel: graphics options applied with "Apply", control bindings,
// the audio driver, volumes and joysticks, sliding down over any screen.
#include "settings/panel.h"

#include <algorithm>
#include <vector>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/flow_state.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "scores/controls.h"
#include "scores/menu_input.h"
#include "settings/widgets.h"

namespace {

constexpr int kClosedY = -300;
constexpr int kSlideStep = 32;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kBindingSets = 4;
constexpr int kBackspace = 8;
constexpr int kVolumeStep = 10;  // 100 and 0 stay reachable past the snapping
constexpr int kMaxAudioOptions = 6;

// What the focus can rest on, in the order Up and Down walk them.
enum class Item { Option, Resolution, Apply, Binding, Slider, Joystick };
struct FocusItem {
  Item kind;
  int value;         // settings slot, binding slot or joystick port
  int options;       // values an option button cycles through
  float x, y, w, h;  // where the focus is drawn
};

struct PanelState {
  int panelY = kClosedY;
  MenuLatch menu;
  int focus = 0;
  bool keysLead = true;       // until the pointer moves or clicks
  int capturing = -1;         // the binding slot waiting for its input
  bool captureReady = false;  // the confirm that began the capture was let go
  int lastMouseX = 0, lastMouseY = 0;
};

PanelState& Panel() {
  static PanelState state;
  return state;
}

// The next (step 1) or previous (-1) listed display mode; wraps at both ends.
void StepDisplayMode(int step) {
  const GraphicsState& gfx = Gfx();
  if (gfx.modeCount < 1) return;
  int* settings = Setup().settings;
  int mode = settings[kSetModeIndex];
  const bool listed = mode >= 1 && mode <= gfx.modeCount;
  if (step > 0) mode = (!listed || mode == gfx.modeCount) ? 1 : mode + 1;
  if (step < 0) mode = (!listed || mode == 1) ? gfx.modeCount : mode - 1;
  settings[kSetModeIndex] = mode;
  settings[kSetWidth] = gfx.modeWidth[mode];
  settings[kSetHeight] = gfx.modeHeight[mode];
}

// Arrows or clicks over the Resolution row step through the listed modes.
void StepDisplayModeByPointer(bool hovered) {
  const FrameState& f = Frame();
  if (!hovered || Gfx().modeCount < 1) return;
  // Every hit is read so that none is left over for a later frame.
  const bool right = KeyHit(kRight), up = KeyHit(kUp), left = KeyHit(kLeft), down = KeyHit(kDown);
  const bool next = right || up || f.mouseHit1;
  const bool previous = left || down || f.mouseHit2;
  if (next) StepDisplayMode(1);
  if (previous) StepDisplayMode(-1);
}

bool OverResolutionRow(int panelY) { return MouseInRect(20, 70 + panelY, 200, 70); }

void DrawGraphicsColumn(int panelY) {
  int* settings = Setup().settings;
  SetColourAlpha(80, 255, 80);
  DrawTextAligned(20, panelY + 4, "Graphics", 0, 0);
  OptionButton(kSetFullscreen, 20, 30, 13, "Windowed", "Fullscreen");
  const int overResolution = OptionButton(kSetWidescreen, 20, 70, 11, "Resolution");
  StepDisplayModeByPointer(PanelPointerLeads() && (overResolution || OverResolutionRow(panelY)));
  // Twice the unenlarged font size (the option button leaves scale 2), so it clears the row below.
  SetScaleXY(2 / Assets().fontScaleB);
  DrawTextAligned(20, 108 + panelY,
                  std::to_string(settings[kSetWidth]) + "x" + std::to_string(settings[kSetHeight]),
                  0, 0);
  OptionButton(kSetSlowSystem, 20, 146, 18, "Draw all Frames|Decent System",
               "Frameskip|Slow System");
  OptionButton(kSetGfxEngine, 20, 184, 18, "OpenGL|Optimum", "DirectX 9|Alternative",
               "DirectX 7|Backup");
}

void ApplyFromPanel() {
  Frame().settingsOpen = 0;
  SaveSetup();
  // Reopens the graphics and reloads every image; screens read their
  // image handles from the asset tables, so they carry on drawing.
  ApplyGraphicsSettings();
}

float ApplyWidth() { return TextWidth("Apply") + 4; }
float ApplyHeight() { return TextHeight() + 4; }

void DrawApplyButton(int panelY) {
  FrameState& f = Frame();
  SetScaleXY(1);
  SetColourAlpha(0, 120, 0, 0.5f);
  const float w = ApplyWidth(), h = ApplyHeight();
  if (MouseInRect(18, panelY + 258, w, h)) {
    DrawRect(18, panelY + 258, w, h);
    if (f.mouseHit1) {
      f.mouseHit1 = 0;
      ApplyFromPanel();
    }
  }
  SetColourAlpha(80, 255, 80);
  DrawTextAligned(20, panelY + 260, "Apply", 0, 0);
}

struct BindingPlace {
  int slot, x, y, r, g, b;
};

// The binding buttons of the four sets, in the order the focus walks them.
std::vector<BindingPlace> BindingPlaces(int panelY) {
  struct Place {
    int action, dx, dy, r, g, b;
  };
  static const Place places[8] = {
      {0, 50, 0, 80, 255, 80},    {3, 0, 50, 80, 255, 80},    {5, 100, 50, 80, 255, 80},
      {8, 50, 50, 80, 255, 80},   {13, 190, 0, 255, 255, 80}, {12, 155, 30, 80, 80, 255},
      {11, 225, 30, 255, 80, 80}, {10, 190, 60, 80, 255, 80},
  };
  std::vector<BindingPlace> out;
  int bx = 250, by = panelY + 10;
  for (int set = 1; set <= kBindingSets; set++) {
    for (const Place& p : places)
      out.push_back({(set - 1) * 20 + p.action, bx + p.dx, by + p.dy, p.r, p.g, p.b});
    by += 150;
    if (set == 2) {
      by = panelY + 10;
      bx += 400;
    }
  }
  return out;
}

void DrawBindings(int panelY) {
  for (const BindingPlace& p : BindingPlaces(panelY)) {
    SetColourAlpha(p.r, p.g, p.b);
    BindingButton(p.slot, p.x, p.y);
  }
}

// The snapping makes silence and full volume easy to hit with the pointer.
int SnapVolume(int value) {
  if (value < 6) return 0;
  if (value > 94) return 100;
  return value;
}

struct SliderRow {
  int slot, dy;
  const char* label;
};
constexpr SliderRow kSliders[3] = {{kSetMasterVolume, 70, "Master Volume"},
                                   {kSetSoundVolume, 120, "Sounds"},
                                   {kSetMusicVolume, 170, "Music"}};

int JoystickLines() { return std::min(Controls().joystickCount, 4); }

void DrawAudioColumn(int panelY) {
  FrameState& f = Frame();
  int* settings = Setup().settings;
  const int x = Gfx().screenWidth - 280;
  OptionButton(kSetAudioDriver, x, 20, 24, "AUDIO");
  SetScaleXY(1);
  SetColourAlpha(255, 180, 180);
  DrawTextAligned(x, panelY + 50, "Changes require a Restart", 0, 0);
  for (const SliderRow& s : kSliders)
    settings[s.slot] = SnapVolume(VolumeSlider(settings[s.slot], x, panelY + s.dy, s.label));

  ControlsState& controls = Controls();
  int y = panelY + 230;
  for (int i = 1; i <= JoystickLines(); i++) {
    JoyPortInfo& port = controls.ports[i];
    // Yellow while its first button is held, faint while switched off.
    SetColourAlpha(JoyDown(0, i - 1) ? 255 : 80, 255, 80, port.present ? 1.0f : 0.2f);
    if (MouseInRect(x, y, TextWidth(port.name), 14) && f.mouseHit1) {
      f.mouseHit1 = 0;
      port.present = 1 - port.present;
    }
    DrawTextAligned(x, y, port.name, 0, 0);
    y += 15;
  }
}

// Everything the focus can rest on this frame; the panel's font is set.
std::vector<FocusItem> FocusItems(int panelY) {
  std::vector<FocusItem> items;
  const float top = float(panelY);
  items.push_back({Item::Option, kSetFullscreen, 2, 20, top + 30, 200, 32});
  items.push_back({Item::Resolution, kSetWidescreen, 1, 20, top + 70, 200, 70});
  items.push_back({Item::Option, kSetSlowSystem, 2, 20, top + 146, 200, 32});
  items.push_back({Item::Option, kSetGfxEngine, 3, 20, top + 184, 200, 32});
  SetScaleXY(1);
  items.push_back({Item::Apply, 0, 0, 18, top + 258, ApplyWidth(), ApplyHeight()});
  if (Flow().controlMode == 0) {
    for (const BindingPlace& p : BindingPlaces(panelY))
      items.push_back({Item::Binding, p.slot, 0, float(p.x), float(p.y), 48, 48});
  }
  const float x = float(Gfx().screenWidth - 280);
  // The button offers the first six drivers, as it shows them.
  const int drivers = std::clamp(int(AudioDrivers().size()), 1, kMaxAudioOptions);
  items.push_back({Item::Option, kSetAudioDriver, drivers, x, top + 20, 250, 32});
  // Down to below the slider's label.
  for (const SliderRow& row : kSliders)
    items.push_back({Item::Slider, row.slot, 0, x - 2, top + row.dy - 4, 100, 44});
  for (int i = 1; i <= JoystickLines(); i++)
    items.push_back({Item::Joystick, i, 0, x, top + 230 + 15 * (i - 1),
                     float(TextWidth(Controls().ports[i].name)), 14});
  return items;
}

// The pointer resting on a widget that reads keys itself keeps them.
bool PointerOnKeyWidget(const std::vector<FocusItem>& items, int panelY) {
  if (OverResolutionRow(panelY)) return true;
  for (const FocusItem& item : items)
    if (item.kind == Item::Binding && MouseInRect(item.x, item.y, item.w, item.h)) return true;
  return false;
}

// A binding being captured takes the next input once everything held when
// the capture began is let go; Backspace unbinds, as under the pointer.
void CaptureBinding(PanelState& p) {
  const int n = ScanInput();
  if (!p.captureReady) {
    p.captureReady = n == 0;
    return;
  }
  if (n < kBackspace) return;  // nothing yet, or a code that is never bound
  Setup().keyBindings[p.capturing] = n == kBackspace ? 0 : n;
  p.capturing = -1;
  p.menu.latch = true;  // the input just bound is not also a menu action
}

// Left (-1) or Right (1) on the focused item: a value where it has one, else
// the focus moves on.
void StepItem(PanelState& p, const FocusItem& item, int step, int count) {
  int* settings = Setup().settings;
  switch (item.kind) {
    case Item::Option: StepOption(item.value, item.options, step); return;
    case Item::Resolution: StepDisplayMode(step); return;
    case Item::Slider:
      settings[item.value] =
          SnapVolume(std::clamp(settings[item.value] + step * kVolumeStep, 0, 100));
      return;
    default: p.focus = (p.focus + step + count) % count; return;
  }
}

void ConfirmItem(PanelState& p, const FocusItem& item) {
  switch (item.kind) {
    case Item::Option: StepOption(item.value, item.options, 1); return;
    case Item::Resolution:  // as a click on the button does
      StepOption(item.value, item.options, 1);
      StepDisplayMode(1);
      return;
    case Item::Apply: ApplyFromPanel(); return;
    case Item::Binding:
      p.capturing = item.value;
      p.captureReady = false;
      return;
    case Item::Joystick: {
      JoyPortInfo& port = Controls().ports[item.value];
      port.present = 1 - port.present;
      return;
    }
    case Item::Slider: return;
  }
}

// The keys and the pads move the focus and work the item under it.
void TakeMenuKeys(PanelState& p, const std::vector<FocusItem>& items, int panelY) {
  if (p.capturing >= 0) {
    CaptureBinding(p);
    return;
  }
  const MenuAction action = TakeMenuAction(p.menu, MenuLayer::Panel);
  if (action == MenuAction::None) return;
  if (!p.keysLead && PointerOnKeyWidget(items, panelY)) return;
  p.keysLead = true;
  const int count = int(items.size());
  const FocusItem& item = items[p.focus];
  switch (action) {
    case MenuAction::Up: p.focus = (p.focus + count - 1) % count; break;
    case MenuAction::Down: p.focus = (p.focus + 1) % count; break;
    case MenuAction::Left: StepItem(p, item, -1, count); break;
    case MenuAction::Right: StepItem(p, item, 1, count); break;
    case MenuAction::Confirm: ConfirmItem(p, item); break;
    case MenuAction::Back:
      Frame().settingsOpen = 0;
      SaveSetup();  // as Tab does
      break;
    case MenuAction::None: break;
  }
}

void DrawFocus(const PanelState& p, const FocusItem& item) {
  // A binding waiting for its input blinks.
  if (p.capturing >= 0 && MilliSecs() % 400 < 200) return;
  SetScaleXY(1);
  SetColourAlpha(255, 255, 0, 1);
  const float x = item.x - 4, y = item.y - 4, w = item.w + 8, h = item.h + 8;
  DrawRect(x, y, w, 2);
  DrawRect(x, y + h - 2, w, 2);
  DrawRect(x, y, 2, h);
  DrawRect(x + w - 2, y, 2, h);
}

}  // namespace

int PanelY() { return Panel().panelY; }

bool PanelPointerLeads() { return !Panel().keysLead; }

void DrawSettingsPanel() {
  FrameState& f = Frame();
  f.mouseX = int(VirtualMouseX());
  f.mouseY = int(VirtualMouseY());
  f.mouseHit1 = MouseHit(1);
  f.mouseHit2 = MouseHit(2);

  PanelState& p = Panel();
  int& panelY = p.panelY;
  if (f.settingsOpen == 1 && panelY < 0) panelY += kSlideStep;
  if (f.settingsOpen == 0 && panelY > kClosedY) panelY -= kSlideStep;
  // The pointer leads once it moves or clicks.
  if (f.mouseX != p.lastMouseX || f.mouseY != p.lastMouseY || f.mouseHit1 || f.mouseHit2)
    p.keysLead = false;
  p.lastMouseX = f.mouseX;
  p.lastMouseY = f.mouseY;
  if (panelY <= kClosedY) {
    // Each opening starts on the first item, led by the keys.
    const PanelState closed = p;
    p = PanelState{};
    p.panelY = closed.panelY;
    p.lastMouseX = closed.lastMouseX;
    p.lastMouseY = closed.lastMouseY;
    return;
  }

  const int width = Gfx().screenWidth;
  SetImageFont(Assets().fonts[2]);
  ResetDrawState();
  // Opaque: the screen underneath (the title's help text above all) showed
  // through a shaded backdrop and mixed with the panel's own labels.
  SetBlendKind(1);
  SetColourAlpha(40, 40, 40, 1);
  DrawRect(0, 0, width, panelY + 300);
  SetColourAlpha(80, 80, 80, 0.4f);
  DrawRect(0, 0, width, panelY + 298);
  SetColourAlpha(180, 255, 180, 1);
  DrawRect(0, panelY + 298, width, 2);
  // The panel's sprites must never be dropped by the frame's budgets.
  f.drawCount[1] = f.drawCount[2] = 0;

  const std::vector<FocusItem> items = FocusItems(panelY);
  // Items can go (a pad unplugged) while the focus rests on one.
  p.focus = std::min(p.focus, int(items.size()) - 1);
  // Bindings are taken only once the panel is fully down, keys as pointer.
  if (panelY >= 0) TakeMenuKeys(p, items, panelY);

  DrawGraphicsColumn(panelY);
  DrawApplyButton(panelY);
  if (Flow().controlMode == 0) DrawBindings(panelY);
  DrawAudioColumn(panelY);
  if (p.keysLead || p.capturing >= 0) DrawFocus(p, items[p.focus]);
}
