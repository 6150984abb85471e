// PlaySfx: one cue per call on the next effect channel slot.
#include "game/sfx.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/channels.h"
#include "engine/services/audio.h"
#include "engine/setup_file.h"

// The state is a function-local static, so every call shares one cursor for the whole run.
SfxState& Sfx() {
  static SfxState state;
  return state;
}

void PlaySfx(int index, float rate, float volume, float pan) {
  AssetState& assets = Assets();
  constexpr int kSoundSlots = sizeof(assets.sounds) / sizeof(assets.sounds[0]);
  // An out-of-range index or an empty sound slot returns before the cursor moves, so a missing
  // effect uses up no channel slot.
  if (index < 0 || index >= kSoundSlots || assets.sounds[index] == 0) return;

  // Never let the cursor stray into the music's slots, whatever it held.
  int& cursor = Sfx().cursor;
  cursor++;
  // The cursor starts at 19, so the first effect lands on slot 20; after slot 255 it steps to 256
  // and wraps back to 20.
  if (cursor >= kSfxSlotsEnd || cursor < kFirstSfxSlot) cursor = kFirstSfxSlot;

  volume = std::clamp(volume, 0.0f, 1.0f);
  rate = std::clamp(rate, 0.25f, 4.0f);
  pan = std::clamp(pan, -1.0f, 1.0f);

  Channel& channel = Channels().slot[cursor];
  // A busy slot is stopped and a zero slot gets a new channel; CueSound's result then replaces the
  // slot's handle.
  if (channel != 0 && ChannelPlaying(channel)) StopChannel(channel);
  if (channel == 0) channel = AllocChannel();
  channel = CueSound(assets.sounds[index], channel);

  const int* settings = Setup().settings;
  // Master 80 and sound 50 give 4000 / 100 / 100 = 0.4, then times the call's volume.
  float level = settings[kSetMasterVolume] * settings[kSetSoundVolume] / 100.0f / 100.0f;
  SetChannelVolume(channel, level * volume);
  SetChannelPan(channel, pan);
  SetChannelRate(channel, rate);
  SetChannelPaused(channel, 0);
}
