// WAV files built byte by byte for the sound tests, and a clean sound service
// on a frozen virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/audio_internal.h"
#include "engine/services/clock.h"

inline void PutLe(std::string& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) b += char((v >> (8 * i)) & 0xFF);
}

inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string b = id;
  PutLe(b, uint32_t(body.size()), 4);
  b += body;
  if (body.size() & 1) b += '\0';
  return b;
}

inline std::string FmtBody(int format, int channels, int rate, int bits) {
  std::string b;
  PutLe(b, uint32_t(format), 2);
  PutLe(b, uint32_t(channels), 2);
  PutLe(b, uint32_t(rate), 4);
  PutLe(b, uint32_t(rate * channels * bits / 8), 4);
  PutLe(b, uint32_t(channels * bits / 8), 2);
  PutLe(b, uint32_t(bits), 2);
  return b;
}

inline std::string Riff(const std::string& chunks) {
  std::string b = "RIFF";
  PutLe(b, uint32_t(4 + chunks.size()), 4);
  return b + "WAVE" + chunks;
}

// 16-bit PCM WAV of the given interleaved samples.
inline std::string Wav16(const std::vector<int>& samples, int channels = 1, int rate = 44100) {
  std::string data;
  for (int s : samples) PutLe(data, uint32_t(uint16_t(int16_t(s))), 2);
  return Riff(Chunk("fmt ", FmtBody(1, channels, rate, 16)) + Chunk("data", data));
}

// A mono sound holding one value throughout.
inline Sound ConstantSound(int value, int frames, int rate = 44100) {
  return LoadSoundFromMemory(Wav16(std::vector<int>(frames, value), 1, rate), 0);
}

inline std::vector<short> Mix(int frames) {
  std::vector<short> out(2 * frames);
  MixAudio(out.data(), frames);
  return out;
}

// Each test starts from an empty sound service whose clock only moves when
// the test moves it.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasVirtual_ = UsingVirtualClock();
    UseVirtualClock(true);
    InitAudioService(true);
  }
  void TearDown() override {
    ShutdownAudioService();
    UseVirtualClock(wasVirtual_);
  }
  // Cues the sound and starts it with the given settings.
  static Channel Start(Sound sound, float rate = 1, float volume = 1, float pan = 0) {
    const Channel c = CueSound(sound);
    SetChannelVolume(c, volume);
    SetChannelPan(c, pan);
    SetChannelRate(c, rate);
    SetChannelPaused(c, 0);
    return c;
  }

 private:
  bool wasVirtual_ = false;
};
