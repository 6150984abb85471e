// The settings panel's option buttons, volume sliders and binding buttons.
#include "settings/widgets.h"

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/services/audio.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "scores/controls.h"
#include "engine/split_field.h"
#include "settings/panel.h"

namespace {
constexpr int kBackspace = 8;
constexpr int kMaxLabels = 6;
}  // namespace

int OptionButton(int slot, int x, int y, int icon, const std::string& label0,
                 const std::string& label1, const std::string& label2, const std::string& label3,
                 const std::string& label4, const std::string& label5) {
  std::string labels[kMaxLabels] = {label0, label1, label2, label3, label4, label5};
  if (label0 == "AUDIO") {
    // Only six drivers fit on the button; the rest cannot be chosen here.
    const std::vector<std::string> drivers = AudioDrivers();
    for (int k = 0; k < kMaxLabels && k < int(drivers.size()); k++)
      labels[k] = "Audio Driver|" + drivers[k];
  }
  int options = 1;
  for (int k = 1; k < kMaxLabels; k++)
    if (!labels[k].empty()) options = k + 1;
  const int v = Setup().settings[slot];
  // A value from an edited setup file may be out of range: it shows label0.
  const std::string& shown = (v >= 1 && v < kMaxLabels && !labels[v].empty()) ? labels[v] : labels[0];
  const float top = float(y + PanelY());

  SetScaleXY(1);
  SetImageFont(Assets().fonts[2]);
  std::string firstLine = shown;
  if (shown.find('|') == std::string::npos) {
    DrawTextAligned(x + 38, top + 16, shown, 0, 1);
  } else {
    firstLine = SplitField(shown, "|", 1, 0);
    // Two lines 16 pixels apart fit only a 16-pixel font.
    SetImageFont(CompactFont());
    DrawTextAligned(x + 38, top + 8, firstLine, 0, 1);
    DrawTextAligned(x + 38, top + 24, SplitField(shown, "|", 2, 0), 0, 1);
    SetImageFont(Assets().fonts[2]);
  }

  SetScaleXY(2);
  const int w = TextWidth(firstLine);
  const AssetState& assets = Assets();
  if (!MouseInRect(x, top, w, 32)) DrawSprite(assets.imgIconsCrisp, x, top, icon + v, 1);
  if (!MouseInRect(x, top, w + 38, 32)) return 0;
  DrawGlowSprite(assets.imgIconsCrisp, x, top, icon + v, assets.imgIcons, 1.1f, 0.8f);
  if (Frame().mouseHit1) StepOption(slot, options, 1);
  return 1;
}

void StepOption(int slot, int options, int step) {
  int& setting = Setup().settings[slot];
  const int next = (setting + step) % options;
  setting = next < 0 ? next + options : next;
}

int VolumeSlider(int value, int x, int y, const std::string& label) {
  const AssetState& assets = Assets();
  SetColourAlpha(80, 255, 80);
  SetScaleXY(3.1f, 1.5f);
  DrawSprite(assets.imgIconsCrisp, x - 2, y, 21, 1);
  DrawSprite(assets.imgIconsCrisp, x + 48, y, 22, 1);
  SetColourAlpha(255, 80, 80);
  SetScaleXY(1, 1.5f);
  DrawSprite(assets.imgIconsCrisp, x + value - 9, y, 23, 1);
  SetColourAlpha(80, 180, 255);
  if (MouseDown(1) && MouseInRect(x - 2, y - 4, 100, 24)) value = Frame().mouseX - (x - 2);
  SetScaleXY(1);
  DrawTextAligned(x, y + 20, label + " : " + std::to_string(value), 0, 0);
  return value;
}

void BindingButton(int index, int x, int y) {
  int& binding = Setup().keyBindings[index];
  const int c = binding;
  float lit = 0;
  // A pointer left resting on the button must not take the keys that move the focus.
  if (PanelPointerLeads() && MouseInRect(x, y, 48, 48) && PanelY() >= 0) {
    lit = 1;
    const int n = ScanInput();
    // Codes up to 7 (mouse buttons and unnamed keys) are never bound.
    if (n > kBackspace) binding = n;
    if (n == kBackspace) binding = 0;
  }
  if (InputDown(binding)) lit = 1;

  // The frame shows the kind of input bound when the frame began; the name is the new one.
  int frame = 3;
  float tx = x + 24, ty = y + 24;
  const std::string name = c == 0 ? "?!" : KeyName(binding);
  if (c >= 300) {
    const int m = c % 50;
    if (m < 12) frame = 9, tx = x, ty = y;
    else if (m >= 20 && m < 30) frame = 8, tx = x, ty = y;
    else if (m >= 30) frame = 10;
  }
  const AssetState& assets = Assets();
  SetScaleXY(3);
  DrawGlowSprite(assets.imgIconsCrisp, x, y, frame, assets.imgIcons, 1.1f, lit);
  SetScaleXY(1);
  DrawTextAligned(tx, ty, name, 1, 1);
}
