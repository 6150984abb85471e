// The settings panel: graphics options applied with "Apply", control bindings,
// the audio driver, volumes and joysticks, sliding down over any screen.
#include "settings/panel.h"

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/flow_state.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "scores/controls.h"
#include "settings/widgets.h"

namespace {

constexpr int kClosedY = -300;
constexpr int kSlideStep = 32;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kBindingSets = 4;

struct PanelState {
  int panelY = kClosedY;
};

PanelState& Panel() {
  static PanelState state;
  return state;
}

// Arrows or clicks over the Resolution row step through the listed modes.
void StepDisplayMode(bool hovered) {
  const GraphicsState& gfx = Gfx();
  const FrameState& f = Frame();
  if (!hovered || gfx.modeCount < 1) return;
  // Every hit is read so that none is left over for a later frame.
  const bool right = KeyHit(kRight), up = KeyHit(kUp), left = KeyHit(kLeft), down = KeyHit(kDown);
  const bool next = right || up || f.mouseHit1;
  const bool previous = left || down || f.mouseHit2;
  if (!next && !previous) return;
  int* settings = Setup().settings;
  int mode = settings[kSetModeIndex];
  const bool listed = mode >= 1 && mode <= gfx.modeCount;
  if (next) mode = (!listed || mode == gfx.modeCount) ? 1 : mode + 1;
  if (previous) mode = (!listed || mode == 1) ? gfx.modeCount : mode - 1;
  settings[kSetModeIndex] = mode;
  settings[kSetWidth] = gfx.modeWidth[mode];
  settings[kSetHeight] = gfx.modeHeight[mode];
}

void DrawGraphicsColumn(int panelY) {
  int* settings = Setup().settings;
  SetColourAlpha(80, 255, 80);
  DrawTextAligned(20, panelY + 4, "Graphics", 0, 0);
  OptionButton(kSetFullscreen, 20, 30, 13, "Windowed", "Fullscreen");
  const int overResolution = OptionButton(kSetWidescreen, 20, 70, 11, "Resolution");
  StepDisplayMode(overResolution || MouseInRect(20, 70 + panelY, 200, 70));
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

void DrawApplyButton(int panelY) {
  FrameState& f = Frame();
  SetScaleXY(1);
  SetColourAlpha(0, 120, 0, 0.5f);
  const float w = TextWidth("Apply") + 4, h = TextHeight() + 4;
  if (MouseInRect(18, panelY + 258, w, h)) {
    DrawRect(18, panelY + 258, w, h);
    if (f.mouseHit1) {
      f.mouseHit1 = 0;
      f.settingsOpen = 0;
      SaveSetup();
      // Reopens the graphics and reloads every image; screens read their
      // image handles from the asset tables, so they carry on drawing.
      ApplyGraphicsSettings();
    }
  }
  SetColourAlpha(80, 255, 80);
  DrawTextAligned(20, panelY + 260, "Apply", 0, 0);
}

void DrawBindings(int panelY) {
  struct Place {
    int action, dx, dy, r, g, b;
  };
  static const Place places[8] = {
      {0, 50, 0, 80, 255, 80},    {3, 0, 50, 80, 255, 80},    {5, 100, 50, 80, 255, 80},
      {8, 50, 50, 80, 255, 80},   {13, 190, 0, 255, 255, 80}, {12, 155, 30, 80, 80, 255},
      {11, 225, 30, 255, 80, 80}, {10, 190, 60, 80, 255, 80},
  };
  int bx = 250, by = panelY + 10;
  for (int set = 1; set <= kBindingSets; set++) {
    for (const Place& p : places) {
      SetColourAlpha(p.r, p.g, p.b);
      BindingButton((set - 1) * 20 + p.action, bx + p.dx, by + p.dy);
    }
    by += 150;
    if (set == 2) {
      by = panelY + 10;
      bx += 400;
    }
  }
}

// The snapping makes silence and full volume easy to hit with the pointer.
int SnapVolume(int value) {
  if (value < 6) return 0;
  if (value > 94) return 100;
  return value;
}

void DrawAudioColumn(int panelY) {
  FrameState& f = Frame();
  int* settings = Setup().settings;
  const int x = Gfx().screenWidth - 280;
  OptionButton(kSetAudioDriver, x, 20, 24, "AUDIO");
  SetScaleXY(1);
  SetColourAlpha(255, 180, 180);
  DrawTextAligned(x, panelY + 50, "Changes require a Restart", 0, 0);
  static const struct {
    int slot, dy;
    const char* label;
  } sliders[3] = {{kSetMasterVolume, 70, "Master Volume"},
                  {kSetSoundVolume, 120, "Sounds"},
                  {kSetMusicVolume, 170, "Music"}};
  for (const auto& s : sliders)
    settings[s.slot] = SnapVolume(VolumeSlider(settings[s.slot], x, panelY + s.dy, s.label));

  ControlsState& controls = Controls();
  int y = panelY + 230;
  const int count = controls.joystickCount < 4 ? controls.joystickCount : 4;
  for (int i = 1; i <= count; i++) {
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

}  // namespace

int PanelY() { return Panel().panelY; }

void DrawSettingsPanel() {
  FrameState& f = Frame();
  f.mouseX = int(VirtualMouseX());
  f.mouseY = int(VirtualMouseY());
  f.mouseHit1 = MouseHit(1);
  f.mouseHit2 = MouseHit(2);

  int& panelY = Panel().panelY;
  if (f.settingsOpen == 1 && panelY < 0) panelY += kSlideStep;
  if (f.settingsOpen == 0 && panelY > kClosedY) panelY -= kSlideStep;
  if (panelY <= kClosedY) return;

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

  DrawGraphicsColumn(panelY);
  DrawApplyButton(panelY);
  if (Flow().controlMode == 0) DrawBindings(panelY);
  DrawAudioColumn(panelY);
}
