// Placeholder so the tree links until the real service lands; replaced by its owner.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "engine/services/audio.h"

// Reports an empty driver list. Every query in this file answers 0, empty or false, and every
// setter does nothing, whatever its arguments.
std::vector<std::string> AudioDrivers() { return {}; }
int AudioDriverExists(const std::string& name) { return 0; }
int SetAudioDriver(const std::string& name) { return 0; }
std::string CurrentAudioDriver() { return {}; }
int EnableOpenALAudio() { return 0; }
// Neither loader produces a sound, and AllocChannel and CueSound also return 0. Every handle a
// caller receives is therefore 0.
Sound LoadSound(const std::string& path, int flags) { return 0; }
Sound LoadSoundFromMemory(const std::string& wav, int flags) { return 0; }
void FreeSound(Sound sound) {  }
int SoundLength(Sound sound) { return 0; }
int SoundRate(Sound sound) { return 0; }
Channel AllocChannel() { return 0; }
Channel CueSound(Sound sound, Channel channel) { return 0; }
void StopChannel(Channel channel) {  }
void SetChannelPaused(Channel channel, int paused) {  }
void SetChannelVolume(Channel channel, float volume) {  }
void SetChannelPan(Channel channel, float pan) {  }
void SetChannelRate(Channel channel, float rate) {  }
int ChannelPlaying(Channel channel) { return 0; }
float ChannelVolume(Channel channel) { return 0; }
float ChannelPan(Channel channel) { return 0; }
float ChannelRate(Channel channel) { return 0; }
// Nothing is written into out, so the buffer keeps whatever it held before. MixRate answers 0
// rather than kMixRate.
void MixAudio(short* out, int frames) {  }
int MixRate() { return 0; }
bool StartAudioCapture(const std::string& path) { return false; }
void UpdateAudio() {  }
void StopAudioCapture() {  }
#include "engine/services/audio_internal.h"
// Start-up registers no driver, and shut-down has no device or capture to close.
void InitAudioService(bool headless) {}
void ShutdownAudioService() {}
