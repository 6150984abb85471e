// libFuzzer target: the WAV reader on any bytes, and the sound service playing
// whatever it accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SoundData sound;
  if (!ParseWav(bytes, sound)) return 0;
  if (sound.samples.size() != size_t(sound.frames) * sound.channels) __builtin_trap();
  const Sound handle = LoadSoundFromMemory(bytes, 0);
  const Channel channel = CueSound(handle);
  SetChannelRate(channel, 4);
  SetChannelPaused(channel, 0);
  std::vector<short> out(2 * 256);
  MixAudio(out.data(), 256);
  StopChannel(channel);
  MixAudio(out.data(), 256);
  FreeSound(handle);
  return 0;
}
