// The settings panel's widgets: each one is drawn and handled in one call,
// reading the pointer sampled for this frame (Frame().mouseX/mouseY/mouseHit1).
#pragma once
#include <string>

// A button that cycles settings[slot] through its labels (up to six; unused
// ones empty). y is relative to the panel. A label "A|B" is drawn on two
// lines; label0 "AUDIO" lists the first six audio drivers. 1 while hovered.
int OptionButton(int slot, int x, int y, int icon, const std::string& label0,
                 const std::string& label1 = "", const std::string& label2 = "",
                 const std::string& label3 = "", const std::string& label4 = "",
                 const std::string& label5 = "");
// Steps settings[slot] through its options (0..options - 1), wrapping both ways.
void StepOption(int slot, int options, int step);
// A 0..100 slider dragged with the left button; returns the new value.
int VolumeSlider(int value, int x, int y, const std::string& label);
// keyBindings[index]: hovering captures the input pressed (Backspace unbinds),
// unless the keys lead the panel's focus.
void BindingButton(int index, int x, int y);
