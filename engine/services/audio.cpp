// The sound service: handles for sounds and channels, the driver registry, and
// the clock-driven output used by the silent driver and --audio-out.
//
// Channels are small records owned by the game's thread. A channel's state
// (playing, stopped) changes at once when the game asks; the mixer hears about
// it through its command queue and reports back the voices that reached their
// sound's end. Channel handles are never reused: the engine keeps them in its
// tables long after a sound ends, and a recycled handle would let one owner
// stop another's sound.
//
// Without a device the mixer is driven by the clock: before every channel
// operation, and once a frame from UpdateAudio, it is moved on to the clock
// (rendered into the capture file, or just advanced), so a sound is Playing for
// exactly its length at its rate, in real or virtual time.
#include "engine/services/audio.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/services/log.h"
#include "engine/services/audio/mixer.h"
#include "engine/services/audio/outputs.h"
#include "engine/services/audio/wav.h"
#include "engine/services/audio_internal.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/text.h"

namespace {

constexpr int kMaxDrivers = 100;
constexpr int kCaptureChunk = 1024;
const char* const kSilentName = "Silent";
const char* const kSdlName = "FreeAudio";

enum class Output { Clock, Sdl, OpenAL };

struct Driver {
  std::string name;
  Output output = Output::Clock;
  std::string device;  // OpenAL device, "" for the default
};

enum class ChannelState : uint8_t { Idle, Active, Done };

struct ChannelRecord {
  Sound sound = 0;
  float volume = 1, pan = 0, rate = 1;
  bool paused = false;
  ChannelState state = ChannelState::Idle;
  uint32_t gen = 0;  // bumped at every cue and stop, so late end reports are ignored
};

struct AudioState {
  bool headless = true;
  std::vector<Driver> drivers{{kSilentName, Output::Clock, ""}};
  int current = 0;
  Output running = Output::Clock;
  int openAL = -1;  // EnableOpenALAudio's cached answer
  std::vector<std::shared_ptr<const SoundData>> sounds;
  std::vector<ChannelRecord> channels;
  // Clock-driven rendering.
  int32_t lastMs = 0;
  int64_t elapsedMs = 0;
  int64_t renderedFrames = 0;
  bool capturing = false;
  std::vector<short> chunk;
  std::vector<MixEnd> ends;
};

AudioState& Audio() {
  static AudioState state;
  return state;
}

std::shared_ptr<const SoundData> SoundAt(Sound sound) {
  auto& a = Audio();
  if (sound < 1 || sound > int(a.sounds.size())) return nullptr;
  return a.sounds[sound - 1];
}

ChannelRecord* Record(Channel channel) {
  auto& a = Audio();
  if (channel < 1 || channel > int(a.channels.size())) return nullptr;
  return &a.channels[channel - 1];
}

float Sane(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// The clock-driven output counts from now.
void RestartClock(AudioState& a) {
  a.lastMs = PeekMilliSecs();
  a.elapsedMs = 0;
  a.renderedFrames = 0;
}

// Renders or advances the mixer up to the clock, when no device does it.
void CatchUp(AudioState& a) {
  if (a.running != Output::Clock) return;
  const int32_t now = PeekMilliSecs();
  // Wrapping difference: MilliSecs is a 32-bit counter; a clock that steps
  // back is ignored rather than replayed.
  const int32_t step = int32_t(uint32_t(now) - uint32_t(a.lastMs));
  a.lastMs = now;
  if (step > 0) a.elapsedMs += step;
  const int64_t due = a.elapsedMs * kMixRate / 1000 - a.renderedFrames;
  if (due <= 0) return;
  if (a.capturing) {
    a.chunk.resize(2 * kCaptureChunk);
    for (int64_t done = 0; done < due;) {
      const int n = int(std::min<int64_t>(kCaptureChunk, due - done));
      MixFrames(a.chunk.data(), n);
      WriteCapture(a.chunk.data(), n);
      done += n;
    }
  } else {
    AdvanceFrames(due);
  }
  a.renderedFrames += due;
}

// Brings the channel records up to date with what the mixer has played.
void Sync() {
  auto& a = Audio();
  CatchUp(a);
  if (!TakeMixEnds(a.ends)) return;
  for (const MixEnd& e : a.ends) {
    ChannelRecord* r = Record(e.channel);
    if (r && r->gen == e.gen && r->state == ChannelState::Active) r->state = ChannelState::Done;
  }
  a.ends.clear();
}

// Sent only on a change: the engine re-applies the volume to every channel
// every frame.
void PostParams(Channel channel, const ChannelRecord& r) {
  MixCommand c;
  c.kind = MixCommand::Params;
  c.channel = channel;
  c.volume = r.volume;
  c.pan = r.pan;
  c.rate = r.rate;
  PostMixCommand(std::move(c));
}

void CloseOutput(AudioState& a) {
  CatchUp(a);
  if (a.running == Output::Sdl) CloseSdlOutput();
  if (a.running == Output::OpenAL) CloseOpenALOutput();
  a.running = Output::Clock;
  RestartClock(a);
}

bool OpenOutput(AudioState& a, const Driver& d) {
  // A capture takes the mix for itself; the device waits until it ends.
  if (a.capturing || d.output == Output::Clock) return true;
  if (a.headless) return false;
  const bool opened = d.output == Output::Sdl ? OpenSdlOutput() : OpenOpenALOutput(d.device);
  if (opened) a.running = d.output;
  return opened;
}

// Mixes the capture up to the clock and closes its file.
void FinishCapture(AudioState& a) {
  if (!a.capturing) return;
  CatchUp(a);
  CloseCapture();
  a.capturing = false;
  RestartClock(a);
}

int SilentIndex(const AudioState& a) {
  for (size_t i = 0; i < a.drivers.size(); i++)
    if (a.drivers[i].output == Output::Clock) return int(i);
  return 0;
}

int FindDriver(const std::string& name) {
  const auto& a = Audio();
  const std::string key = Lower(name);
  for (size_t i = 0; i < a.drivers.size(); i++)
    if (Lower(a.drivers[i].name) == key) return int(i);
  return -1;
}

void AddDriver(AudioState& a, Driver d) {
  if (int(a.drivers.size()) >= kMaxDrivers || FindDriver(d.name) >= 0) return;
  a.drivers.push_back(std::move(d));
}

}  // namespace

void InitAudioService(bool headless) {
  // Closing everything also creates the outputs' state now, before the
  // platform registers its exit handler, so that state outlives the handler.
  ShutdownAudioService();
  CloseOpenALOutput();
  CloseCapture();
  auto& a = Audio();
  a.headless = headless;
  a.openAL = -1;
  a.capturing = false;
  a.running = Output::Clock;
  RestartClock(a);
  a.drivers.clear();
  if (!headless && SdlAudioAvailable()) a.drivers.push_back({kSdlName, Output::Sdl, ""});
  a.drivers.push_back({kSilentName, Output::Clock, ""});
  a.current = SilentIndex(a);
}

void ShutdownAudioService() {
  auto& a = Audio();
  FinishCapture(a);
  CloseOutput(a);
  ResetMixer();
  for (auto& r : a.channels)
    if (r.state == ChannelState::Active) r.state = ChannelState::Done;
  if (!a.headless) QuitSdlAudio();
}

std::vector<std::string> AudioDrivers() {
  std::vector<std::string> names;
  for (const auto& d : Audio().drivers) names.push_back(d.name);
  return names;
}

int AudioDriverExists(const std::string& name) { return FindDriver(name) >= 0 ? 1 : 0; }

int SetAudioDriver(const std::string& name) {
  auto& a = Audio();
  const int index = FindDriver(name);
  if (index < 0) return 0;
  CloseOutput(a);
  a.current = index;
  if (OpenOutput(a, a.drivers[index])) return 1;
  WriteLog("\tCould not open the audio device of " + a.drivers[index].name + "; no sound");
  a.current = SilentIndex(a);
  return 0;
}

std::string CurrentAudioDriver() {
  const auto& a = Audio();
  return a.current >= 0 && a.current < int(a.drivers.size()) ? a.drivers[a.current].name : "";
}

int EnableOpenALAudio() {
  auto& a = Audio();
  if (a.openAL >= 0) return a.openAL;
  std::vector<std::string> devices;
  // A headless run has no sound device by design, whatever is installed.
  a.openAL = !a.headless && LoadOpenAL(devices) ? 1 : 0;
  if (a.openAL) {
    AddDriver(a, {"OpenAL Default", Output::OpenAL, ""});
    for (const auto& device : devices) AddDriver(a, {"OpenAL " + device, Output::OpenAL, device});
  }
  return a.openAL;
}

Sound LoadSoundFromMemory(const std::string& wav, int flags) {
  (void)flags;  // no flag changes how a WAV loads
  auto data = std::make_shared<SoundData>();
  if (!ParseWav(wav, *data)) return 0;
  auto& a = Audio();
  a.sounds.push_back(std::move(data));
  return int(a.sounds.size());
}

Sound LoadSound(const std::string& path, int flags) {
  std::string bytes;
  if (!ReadAllBytes(path, bytes)) return 0;
  std::string why;
  SoundData probe;
  if (!ParseWav(bytes, probe, &why)) {
    WriteLog("\tUnreadable sound " + path + ": " + why);
    return 0;
  }
  (void)flags;
  auto& a = Audio();
  a.sounds.push_back(std::make_shared<SoundData>(std::move(probe)));
  return int(a.sounds.size());
}

void FreeSound(Sound sound) {
  // A voice still playing it holds its own reference and plays on.
  if (SoundAt(sound)) Audio().sounds[sound - 1].reset();
}

int SoundLength(Sound sound) {
  auto data = SoundAt(sound);
  return data ? data->frames : 0;
}

int SoundRate(Sound sound) {
  auto data = SoundAt(sound);
  return data ? data->rate : 0;
}

Channel AllocChannel() {
  auto& a = Audio();
  if (a.channels.size() >= size_t(INT32_MAX)) return 0;
  a.channels.emplace_back();
  return int(a.channels.size());
}

Channel CueSound(Sound sound, Channel channel) {
  auto data = SoundAt(sound);
  if (channel == 0) {
    if (!data) return 0;
    channel = AllocChannel();
  }
  ChannelRecord* r = Record(channel);
  if (!r) return 0;
  if (!data) {
    // Nothing to prepare: the channel is left silent, as after a stop.
    StopChannel(channel);
    return channel;
  }
  Sync();
  r->sound = sound;
  r->state = ChannelState::Active;
  r->paused = true;
  r->gen++;
  MixCommand c;
  c.kind = MixCommand::Cue;
  c.channel = channel;
  c.gen = r->gen;
  c.sound = std::move(data);
  c.volume = r->volume;
  c.pan = r->pan;
  c.rate = r->rate;
  PostMixCommand(std::move(c));
  return channel;
}

void StopChannel(Channel channel) {
  ChannelRecord* r = Record(channel);
  if (!r) return;
  Sync();
  if (r->state != ChannelState::Active) return;
  r->state = ChannelState::Done;
  r->gen++;
  MixCommand c;
  c.kind = MixCommand::Stop;
  c.channel = channel;
  PostMixCommand(std::move(c));
}

void SetChannelPaused(Channel channel, int paused) {
  ChannelRecord* r = Record(channel);
  if (!r) return;
  Sync();
  r->paused = paused != 0;
  if (r->state != ChannelState::Active) return;
  MixCommand c;
  c.kind = MixCommand::Pause;
  c.channel = channel;
  c.paused = r->paused;
  PostMixCommand(std::move(c));
}

void SetChannelVolume(Channel channel, float volume) {
  ChannelRecord* r = Record(channel);
  if (!r) return;
  Sync();
  const float volumeNow = Sane(volume, 0, 1, 0);
  if (volumeNow == r->volume) return;
  r->volume = volumeNow;
  if (r->state == ChannelState::Active) PostParams(channel, *r);
}

void SetChannelPan(Channel channel, float pan) {
  ChannelRecord* r = Record(channel);
  if (!r) return;
  Sync();
  const float panNow = Sane(pan, -1, 1, 0);
  if (panNow == r->pan) return;
  r->pan = panNow;
  if (r->state == ChannelState::Active) PostParams(channel, *r);
}

void SetChannelRate(Channel channel, float rate) {
  ChannelRecord* r = Record(channel);
  if (!r) return;
  Sync();
  // The music asks for rates up to about 4.3 (a high note over a high chord),
  // and for 0 where a note falls on no chord: that is a rest, which the mixer
  // ends at once. The slowest sounding rate is 1/4.
  const float rateNow = std::isfinite(rate) && rate <= 0 ? 0 : Sane(rate, 0.25f, 8, 1);
  if (rateNow == r->rate) return;
  r->rate = rateNow;
  if (r->state == ChannelState::Active) PostParams(channel, *r);
}

int ChannelPlaying(Channel channel) {
  const ChannelRecord* r = Record(channel);
  if (!r) return 0;
  Sync();
  return r->state == ChannelState::Active ? 1 : 0;
}

float ChannelVolume(Channel channel) {
  const ChannelRecord* r = Record(channel);
  return r ? r->volume : 0;
}

float ChannelPan(Channel channel) {
  const ChannelRecord* r = Record(channel);
  return r ? r->pan : 0;
}

float ChannelRate(Channel channel) {
  const ChannelRecord* r = Record(channel);
  return r ? r->rate : 0;
}

void MixAudio(short* out, int frames) {
  if (out && frames > 0) MixFrames(out, frames);
}

int MixRate() { return kMixRate; }

bool StartAudioCapture(const std::string& path) {
  auto& a = Audio();
  StopAudioCapture();
  if (!OpenCapture(path)) {
    WriteLog("\tCould not write the audio capture " + path);
    return false;
  }
  CloseOutput(a);
  a.capturing = true;
  return true;
}

void UpdateAudio() { Sync(); }

void StopAudioCapture() {
  auto& a = Audio();
  if (!a.capturing) return;
  FinishCapture(a);
  // Hand the mix back to the chosen driver's device.
  if (!OpenOutput(a, a.drivers[a.current])) a.current = SilentIndex(a);
}
