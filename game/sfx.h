// The sound-effect player: numbered effects on a rotating pool of channels so
// that overlapping effects do not cut each other off.
#pragma once

struct SfxState {
  int cursor = 19;  // the channel slot used last; the first effect goes to slot 20
};
SfxState& Sfx();

constexpr int kFirstSfxSlot = 20;   // slots below belong to the music
constexpr int kSfxSlotsEnd = 256;   // one past the last effect slot

// Plays effect index at rate (1 = recorded pitch), volume 0..1 and pan -1..1,
// scaled by the master and sound volume settings. A missing effect does nothing.
void PlaySfx(int index, float rate, float volume, float pan);
