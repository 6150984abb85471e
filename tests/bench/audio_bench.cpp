// What mixing costs: one device buffer (1024 frames, 23 ms of sound) with
// many voices at different rates, pans and volumes. The device thread must
// stay far below 23 ms per buffer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/audio_internal.h"
#include "engine/services/clock.h"

namespace {

std::string NoiseWav(int frames) {
  std::string data;
  uint32_t seed = 241;
  for (int i = 0; i < frames; i++) {
    seed = seed * 1664525u + 1013904223u;
    const uint16_t s = uint16_t(seed >> 16) / 4;
    data += char(s & 0xFF);
    data += char(s >> 8);
  }
  auto le = [](uint32_t v, int n) {
    std::string b;
    for (int i = 0; i < n; i++) b += char((v >> (8 * i)) & 0xFF);
    return b;
  };
  return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(data.size(), 4) + data;
}

void BM_MixBuffer(benchmark::State& state) {
  UseVirtualClock(true);
  InitAudioService(true);
  const Sound sound = LoadSoundFromMemory(NoiseWav(22050 * 180), 0);
  const int voices = int(state.range(0));
  Channel last = 0;
  for (int i = 0; i < voices; i++) {
    const Channel c = CueSound(sound);
    SetChannelRate(c, 0.25f + 3.75f * i / voices);
    SetChannelPan(c, -1 + 2.0f * i / voices);
    SetChannelVolume(c, 0.5f);
    SetChannelPaused(c, 0);
    last = c;
  }
  std::vector<short> out(2 * 1024);
  for (auto _ : state) {
    if (ChannelPlaying(last) == 0) state.SkipWithError("a voice ended early");
    MixAudio(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * voices);
  ShutdownAudioService();
}
// A fixed number of buffers, so that even the fastest voice (rate 4 over a
// 22050 Hz sound) is still sounding at the last one.
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(64)->Arg(256)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
