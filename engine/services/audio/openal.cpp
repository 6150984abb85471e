// The "OpenAL ..." drivers. The library is loaded at run time, so the game
// builds and runs where it is missing. We do not hand OpenAL our channels: our
// own mix is streamed into a short queue of OpenAL buffers by a thread that
// refills whichever buffers have been played, so the game's thread never waits
// on the device.
#ifndef __EMSCRIPTEN__  // a tab has no library to load: engine/services/web/openal_web.cpp
#define AL_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/services/audio/mixer.h"
#include "engine/services/audio/outputs.h"

namespace {

// Each buffer holds 512 frames of 16-bit stereo, 2048 bytes, and plays for about 11.6 ms at 44100
// Hz.
constexpr int kBuffers = 4;
constexpr int kBufferFrames = 512;  // four of them: about 46 ms queued
// The stream thread wakes this often. At about 11.6 ms per buffer, it checks two or three times
// for each buffer that finishes, well before the whole queue drains.
constexpr auto kPoll = std::chrono::milliseconds(5);

// Loading is tried once (tried), and the function pointers come from that load. The device,
// context, source and buffers live from OpenOpenALOutput to CloseOpenALOutput. running tells the
// stream thread when to leave its loop.
struct OpenALState {
  bool tried = false;
  void* library = nullptr;
  std::vector<std::string> devices;

  LPALCOPENDEVICE alcOpenDevice = nullptr;
  LPALCCLOSEDEVICE alcCloseDevice = nullptr;
  LPALCCREATECONTEXT alcCreateContext = nullptr;
  LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
  LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
  LPALCGETSTRING alcGetString = nullptr;
  LPALCISEXTENSIONPRESENT alcIsExtensionPresent = nullptr;
  LPALGENSOURCES alGenSources = nullptr;
  LPALDELETESOURCES alDeleteSources = nullptr;
  LPALGENBUFFERS alGenBuffers = nullptr;
  LPALDELETEBUFFERS alDeleteBuffers = nullptr;
  LPALBUFFERDATA alBufferData = nullptr;
  LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers = nullptr;
  LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers = nullptr;
  LPALGETSOURCEI alGetSourcei = nullptr;
  LPALSOURCEPLAY alSourcePlay = nullptr;
  LPALSOURCESTOP alSourceStop = nullptr;
  LPALGETERROR alGetError = nullptr;

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ALuint source = 0;
  ALuint buffers[kBuffers] = {};
  std::thread thread;
  std::atomic<bool> running{false};
};

// One instance is shared by LoadOpenAL, OpenOpenALOutput, CloseOpenALOutput and the stream thread.
OpenALState& AL() {
  static OpenALState state;
  return state;
}

// Looks the symbol up in the loaded library and casts it to the pointer type of fn. The result is
// false when the name is not exported.
template <typename T>
bool Bind(void* library, T& fn, const char* name) {
  fn = reinterpret_cast<T>(dlsym(library, name));
  return fn != nullptr;
}

// The && chain stops at the first missing symbol and leaves the later pointers null. LoadOpenAL
// then closes the library, so a partly bound set is never called.
bool BindAll(OpenALState& s) {
  void* l = s.library;
  return Bind(l, s.alcOpenDevice, "alcOpenDevice") && Bind(l, s.alcCloseDevice, "alcCloseDevice") &&
         Bind(l, s.alcCreateContext, "alcCreateContext") &&
         Bind(l, s.alcDestroyContext, "alcDestroyContext") &&
         Bind(l, s.alcMakeContextCurrent, "alcMakeContextCurrent") &&
         Bind(l, s.alcGetString, "alcGetString") &&
         Bind(l, s.alcIsExtensionPresent, "alcIsExtensionPresent") &&
         Bind(l, s.alGenSources, "alGenSources") && Bind(l, s.alDeleteSources, "alDeleteSources") &&
         Bind(l, s.alGenBuffers, "alGenBuffers") && Bind(l, s.alDeleteBuffers, "alDeleteBuffers") &&
         Bind(l, s.alBufferData, "alBufferData") &&
         Bind(l, s.alSourceQueueBuffers, "alSourceQueueBuffers") &&
         Bind(l, s.alSourceUnqueueBuffers, "alSourceUnqueueBuffers") &&
         Bind(l, s.alGetSourcei, "alGetSourcei") && Bind(l, s.alSourcePlay, "alSourcePlay") &&
         Bind(l, s.alSourceStop, "alSourceStop") && Bind(l, s.alGetError, "alGetError");
}

// A device list is a run of NUL-terminated names ended by an empty one.
std::vector<std::string> SplitList(const ALCchar* list) {
  std::vector<std::string> names;
  while (list && *list) {
    names.emplace_back(list);
    list += std::strlen(list) + 1;
  }
  return names;
}

// Renders the next 512 frames of the mix, copies them into the buffer as stereo 16-bit at 44100
// Hz, and queues the buffer on the source. The mix therefore advances only as buffers are played.
void Fill(OpenALState& s, ALuint buffer, short* mix) {
  MixFrames(mix, kBufferFrames);
  s.alBufferData(buffer, AL_FORMAT_STEREO16, mix, kBufferFrames * 4, kMixRate);
  s.alSourceQueueBuffers(s.source, 1, &buffer);
}

// Runs on its own thread until running is cleared. Every buffer the source has finished is
// unqueued, refilled and queued again before the play state is checked, so a restart always finds
// fresh buffers waiting.
void Stream(OpenALState* s) {
  std::vector<short> mix(2 * kBufferFrames);
  while (s->running) {
    ALint done = 0;
    s->alGetSourcei(s->source, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; done--) {
      ALuint buffer = 0;
      s->alSourceUnqueueBuffers(s->source, 1, &buffer);
      Fill(*s, buffer, mix.data());
    }
    // After an underrun the source stops by itself; start it again.
    ALint state = 0;
    s->alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) s->alSourcePlay(s->source);
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace

// Only the first call opens the library; later calls return the same answer and device list. The
// list stays empty when the library offers neither enumeration extension.
bool LoadOpenAL(std::vector<std::string>& devices) {
  auto& s = AL();
  if (!s.tried) {
    s.tried = true;
    // ZANKU_OPENAL_LIBRARY names another library (tests make it one that is absent).
    const char* name = std::getenv("ZANKU_OPENAL_LIBRARY");
    s.library = dlopen(name ? name : "libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
    if (s.library && !BindAll(s)) {
      dlclose(s.library);
      s.library = nullptr;
    }
    if (s.library) {
      if (s.alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        s.devices = SplitList(s.alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
      else if (s.alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"))
        s.devices = SplitList(s.alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    }
  }
  devices = s.devices;
  return s.library != nullptr;
}

// Closes any earlier output first, so this can be called again to switch devices. An empty name
// passes nullptr, which selects the default device.
bool OpenOpenALOutput(const std::string& device) {
  auto& s = AL();
  CloseOpenALOutput();
  if (!s.library) return false;
  s.device = s.alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!s.device) return false;
  s.context = s.alcCreateContext(s.device, nullptr);
  if (!s.context || !s.alcMakeContextCurrent(s.context)) {
    CloseOpenALOutput();
    return false;
  }
  // Clears any error left over from before, so the check below sees only the source and buffer
  // creation.
  s.alGetError();
  s.alGenSources(1, &s.source);
  s.alGenBuffers(kBuffers, s.buffers);
  if (s.alGetError() != AL_NO_ERROR) {
    CloseOpenALOutput();
    return false;
  }
  std::vector<short> mix(2 * kBufferFrames);
  // All four buffers are filled and queued before play starts, so the source begins with about 46
  // ms in hand.
  for (ALuint buffer : s.buffers) Fill(s, buffer, mix.data());
  s.alSourcePlay(s.source);
  // running is set before the thread starts; otherwise its loop could see false and exit at once.
  s.running = true;
  s.thread = std::thread(Stream, &s);
  return true;
}

// The thread is joined first, so no refill races the deletions. Teardown then goes source and
// buffers, then context, then device, and each step checks its own handle, so the call does
// nothing when nothing is open.
void CloseOpenALOutput() {
  auto& s = AL();
  s.running = false;
  if (s.thread.joinable()) s.thread.join();
  if (s.source) {
    s.alSourceStop(s.source);
    s.alDeleteSources(1, &s.source);
    s.alDeleteBuffers(kBuffers, s.buffers);
  }
  s.source = 0;
  if (s.context) {
    s.alcMakeContextCurrent(nullptr);
    s.alcDestroyContext(s.context);
  }
  s.context = nullptr;
  if (s.device) s.alcCloseDevice(s.device);
  s.device = nullptr;
}
#endif
