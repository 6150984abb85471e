// The "FreeAudio" driver: our mixer on SDL's audio device. SDL calls us from
// its own thread for each buffer; the mixer takes its commands from the game
// through a queue, so the game never waits for a buffer to be mixed.
#include <SDL.h>

#include "engine/services/audio/mixer.h"
#include "engine/services/audio/outputs.h"

namespace {

constexpr int kBufferFrames = 1024;  // 23 ms at 44100 Hz

struct SdlAudioState {
  bool initialised = false;
  SDL_AudioDeviceID device = 0;
};

SdlAudioState& SdlAudio() {
  static SdlAudioState state;
  return state;
}

void Callback(void*, Uint8* stream, int len) {
  MixFrames(reinterpret_cast<short*>(stream), len / 4);
}

SDL_AudioDeviceID OpenDevice() {
  auto& s = SdlAudio();
  if (!s.initialised) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    s.initialised = true;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = Callback;
  // No changes allowed: SDL converts our format to the device's if it must.
  return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

}  // namespace

bool SdlAudioAvailable() {
  const SDL_AudioDeviceID device = OpenDevice();
  if (device == 0) return false;
  SDL_CloseAudioDevice(device);
  return true;
}

bool OpenSdlOutput() {
  auto& s = SdlAudio();
  CloseSdlOutput();
  s.device = OpenDevice();
  if (s.device == 0) return false;
  SDL_PauseAudioDevice(s.device, 0);
  return true;
}

void CloseSdlOutput() {
  auto& s = SdlAudio();
  // Waits for a callback in progress, so the mixer is ours again afterwards.
  if (s.device != 0) SDL_CloseAudioDevice(s.device);
  s.device = 0;
}

void QuitSdlAudio() {
  auto& s = SdlAudio();
  CloseSdlOutput();
  if (s.initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.initialised = false;
}
