// The device drivers end to end, on the file-writing back-ends that SDL and
// OpenAL provide for machines without a sound card: our mix must come out of
// the device unchanged, with the channel state following it.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/services/audio/wav.h"
#include "tests/services/audio_test_util.h"
#include "tests/support/headless.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Sets environment variables for one test and restores the sound service to
// its headless self afterwards.
class AudioDeviceTest : public AudioTest {
 protected:
  void SetEnv(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
    set_.push_back(name);
  }
  void TearDown() override {
    ShutdownAudioService();
    for (const char* name : set_) unsetenv(name);
    InitAudioService(true);
    AudioTest::TearDown();
  }
  // Plays the ramp and waits, in real time, for the device to finish it.
  static void PlayAndWait(const std::vector<int>& ramp) {
    const Channel ch = Start(LoadSoundFromMemory(Wav16(ramp), 0));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ChannelPlaying(ch) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ChannelPlaying(ch), 0) << "the device played the sound to its end";
    // The end is reported when the sound is mixed; let the device's queue drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ShutdownAudioService();
  }
  static std::vector<int> Ramp() {
    std::vector<int> ramp(2205);  // 50 ms
    for (int i = 0; i < int(ramp.size()); i++) ramp[i] = 1000 + i * 7;
    return ramp;
  }

 private:
  std::vector<const char*> set_;
};

TEST_F(AudioDeviceTest, FreeAudioPlaysThroughSdl) {
  const std::string raw = MakeTempDir() + "/sdl.raw";
  SetEnv("SDL_AUDIODRIVER", "disk");
  SetEnv("SDL_DISKAUDIOFILE", raw);
  SetEnv("SDL_DISKAUDIODELAY", "5");
  InitAudioService(false);
  if (AudioDrivers().front() != "FreeAudio") GTEST_SKIP() << "SDL has no disk audio driver";
  EXPECT_EQ(AudioDrivers(), (std::vector<std::string>{"FreeAudio", "Silent"}));
  ASSERT_EQ(SetAudioDriver("freeaudio"), 1);
  EXPECT_EQ(CurrentAudioDriver(), "FreeAudio");
  const std::vector<int> ramp = Ramp();
  PlayAndWait(ramp);

  // The device got our 16-bit stereo frames as mixed.
  const std::string bytes = ReadBytes(raw);
  std::vector<short> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), 2 * out.size());
  size_t first = 0;
  while (first < out.size() && out[first] == 0) first++;
  ASSERT_LE(first + 2 * ramp.size(), out.size());
  for (size_t i = 0; i < ramp.size(); i++) {
    ASSERT_EQ(out[first + 2 * i], ramp[i]) << "frame " << i;
    ASSERT_EQ(out[first + 2 * i + 1], ramp[i]) << "frame " << i;
  }
}

TEST_F(AudioDeviceTest, OpenALDriversStreamOurMix) {
  const std::string dir = MakeTempDir();
  const std::string wav = dir + "/openal.wav";
  std::ofstream(dir + "/alsoft.conf") << "[general]\ndrivers=wave\nfrequency=44100\n"
                                         "sample-type=int16\nchannels=stereo\n[wave]\nfile="
                                      << wav << "\n";
  SetEnv("ALSOFT_CONF", dir + "/alsoft.conf");
  SetEnv("ALSOFT_DRIVERS", "wave");
  InitAudioService(false);
  if (!EnableOpenALAudio()) GTEST_SKIP() << "no OpenAL library";
  EXPECT_EQ(EnableOpenALAudio(), 1) << "the answer is kept";
  const std::vector<std::string> drivers = AudioDrivers();
  ASSERT_GE(drivers.size(), 2u);
  EXPECT_EQ(drivers[drivers.size() - 2], "OpenAL Default");
  EXPECT_EQ(drivers.back().rfind("OpenAL ", 0), 0u);
  ASSERT_EQ(SetAudioDriver("OpenAL Default"), 1);
  PlayAndWait(Ramp());

  SoundData written;
  ASSERT_TRUE(ParseWav(ReadBytes(wav), written));
  int loudest = 0;
  for (short s : written.samples) loudest = std::max(loudest, int(s));
  EXPECT_NEAR(loudest, Ramp().back(), 200) << "the ramp reached the device";
}

TEST_F(AudioDeviceTest, ADeviceThatFailsToOpenFallsBackToSilence) {
  SetEnv("SDL_AUDIODRIVER", "disk");
  SetEnv("SDL_DISKAUDIOFILE", MakeTempDir() + "/sdl.raw");
  InitAudioService(false);
  if (AudioDrivers().front() != "FreeAudio") GTEST_SKIP() << "SDL has no disk audio driver";
  SetEnv("SDL_DISKAUDIOFILE", "/no/such/folder/sdl.raw");
  EXPECT_EQ(SetAudioDriver("FreeAudio"), 0);
  EXPECT_EQ(CurrentAudioDriver(), "Silent");
  const Channel ch = Start(ConstantSound(1, 441));
  AdvanceVirtualClock(10);
  EXPECT_EQ(ChannelPlaying(ch), 0) << "the silent driver keeps time";
}

}  // namespace
