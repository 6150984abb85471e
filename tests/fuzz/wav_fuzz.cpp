// The WAV reader on any bytes, and the sound service playing whatever it accepted.
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/audio/wav.h"
#include "tests/fuzz/fuzz_target.h"

int FuzzWav(const uint8_t* data, size_t size) {
  EnsureFuzzPlatform();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SoundData sound;
  // Bytes the reader rejects end here; only accepted ones are checked, loaded and played.
  if (!ParseWav(bytes, sound)) return 0;
  FUZZ_CHECK(sound.samples.size() == size_t(sound.frames) * sound.channels,
             "sample count differs from frames times channels");
  const Sound handle = LoadSoundFromMemory(bytes, 0);
  FUZZ_CHECK(handle != 0, "a WAV the reader accepts does not load");
  const Channel channel = CueSound(handle);
  SetChannelRate(channel, 4);
  SetChannelPaused(channel, 0);
  // The buffer holds 256 frames of two interleaved samples. The second MixAudio runs after
  // StopChannel, so mixing is also tried with the channel stopped.
  std::vector<short> out(2 * 256);
  MixAudio(out.data(), 256);
  StopChannel(channel);
  MixAudio(out.data(), 256);
  FreeSound(handle);
  return 0;
}

ZANKU_FUZZ_TARGET("wav", FuzzWav)
