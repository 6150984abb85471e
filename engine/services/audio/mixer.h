// The software mixer: voices of decoded sounds, each with its own rate, pan and
// volume, summed into 44100 Hz stereo 16-bit. The game's thread talks to it
// only through a queue of commands and a queue of finished channels, so the
// thread that renders (the device's, or the game's own for the clock-driven
// outputs) never holds a lock the game waits on for long.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/services/audio/wav.h"

constexpr int kMixRate = 44100;

// What the game asks of one channel's voice, in the order it asked.
struct MixCommand {
  enum Kind : uint8_t { Cue, Stop, Pause, Params };
  Kind kind = Params;
  int channel = 0;
  uint32_t gen = 0;  // Cue: the channel's new generation, echoed in its end
  std::shared_ptr<const SoundData> sound;
  float volume = 1, pan = 0, rate = 1;
  bool paused = false;
};

// A voice that reached the end of its sound.
struct MixEnd {
  int channel = 0;
  uint32_t gen = 0;
};

// Game thread: queues a command for the renderer.
void PostMixCommand(MixCommand command);
// Game thread: appends the voices that ended since the last call; false if none.
bool TakeMixEnds(std::vector<MixEnd>& out);

// Renderer side (any one thread at a time; each call takes the mixer's lock):
// applies the queued commands, then renders frames into interleaved stereo.
void MixFrames(short* out, int frames);
// Applies the queued commands and moves every voice on by frames without
// rendering (the silent output); fades in progress are dropped.
void AdvanceFrames(int64_t frames);
// Drops every voice and queued command (driver shutdown, tests).
void ResetMixer();
