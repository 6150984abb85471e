// The sound service without a device: the driver list, the silent driver's
// channels over (virtual) time, and the --audio-out capture.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/services/audio/wav.h"
#include "tests/services/audio_test_util.h"

namespace {

using AudioServiceTest = AudioTest;

TEST_F(AudioServiceTest, HeadlessRunsHaveOnlyTheSilentDriver) {
  EXPECT_EQ(AudioDrivers(), std::vector<std::string>{"Silent"});
  EXPECT_EQ(CurrentAudioDriver(), "Silent");
  for (const char* name : {"Silent", "silent", "SILENT"}) EXPECT_EQ(AudioDriverExists(name), 1) << name;
  for (const char* name : {"", "Silen", "FreeAudio", "OpenAL Default"})
    EXPECT_EQ(AudioDriverExists(name), 0) << name;
  EXPECT_EQ(SetAudioDriver("no such driver"), 0);
  EXPECT_EQ(SetAudioDriver("sIlEnT"), 1);
  EXPECT_EQ(CurrentAudioDriver(), "Silent");
  // No device is ever opened headless, OpenAL included.
  EXPECT_EQ(EnableOpenALAudio(), 0);
  EXPECT_EQ(AudioDrivers().size(), 1u);
}

// A second of sound at 44100 Hz plays for 1000 ms of clock at rate 1, and the
// clock only counts while the channel is not paused.
TEST_F(AudioServiceTest, SilentChannelsPlayForTheirLengthInClockTime) {
  const Sound second = ConstantSound(500, 44100);
  struct Case {
    float rate;
    int ms;
  } cases[] = {{1, 1000}, {2, 500}, {0.5f, 2000}, {4, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate);
    const Channel ch = Start(second, c.rate);
    AdvanceVirtualClock(c.ms - 1);
    EXPECT_EQ(ChannelPlaying(ch), 1);
    AdvanceVirtualClock(1);
    EXPECT_EQ(ChannelPlaying(ch), 0);
  }

  const Channel ch = CueSound(second);
  AdvanceVirtualClock(5000);
  EXPECT_EQ(ChannelPlaying(ch), 1) << "a cued sound waits";
  SetChannelPaused(ch, 0);
  AdvanceVirtualClock(300);
  SetChannelPaused(ch, 1);
  AdvanceVirtualClock(5000);
  UpdateAudio();
  EXPECT_EQ(ChannelPlaying(ch), 1) << "paused time does not count";
  SetChannelPaused(ch, 0);
  AdvanceVirtualClock(699);
  EXPECT_EQ(ChannelPlaying(ch), 1);
  AdvanceVirtualClock(1);
  EXPECT_EQ(ChannelPlaying(ch), 0);

  // A stop is immediate; a new cue on the stopped channel plays again.
  const Channel other = Start(second);
  AdvanceVirtualClock(10);
  StopChannel(other);
  EXPECT_EQ(ChannelPlaying(other), 0);
  EXPECT_EQ(CueSound(second, other), other);
  SetChannelPaused(other, 0);
  AdvanceVirtualClock(999);
  EXPECT_EQ(ChannelPlaying(other), 1);
  AdvanceVirtualClock(1);
  EXPECT_EQ(ChannelPlaying(other), 0);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A short scripted "run": effects overlapping, a pan sweep, a stop, a
// reused channel, frames of 16 or 17 ms.
std::string CaptureRun(const std::string& path) {
  InitAudioService(true);
  EXPECT_TRUE(StartAudioCapture(path));
  std::vector<int> tone(6000);
  for (int i = 0; i < 6000; i++) tone[i] = (i % 100) * 300 - 15000;
  const Sound a = LoadSoundFromMemory(Wav16(tone, 1, 22050), 0);
  const Sound b = ConstantSound(-7000, 3000);
  Channel reused = 0;
  for (int frame = 0; frame < 60; frame++) {
    if (frame % 7 == 0) reused = CueSound(frame % 2 ? a : b, reused);
    SetChannelRate(reused, 0.5f + frame * 0.05f);
    SetChannelPan(reused, -1 + frame / 30.0f);
    SetChannelPaused(reused, 0);
    if (frame % 11 == 0) StopChannel(reused);
    AdvanceVirtualClock(frame % 3 ? 17 : 16);
    UpdateAudio();
  }
  StopAudioCapture();
  return ReadBytes(path);
}

TEST_F(AudioServiceTest, CaptureWritesTheSameFileTwice) {
  const std::string path = testing::TempDir() + "zanku_capture.wav";
  const std::string first = CaptureRun(path);
  const std::string second = CaptureRun(path);
  std::remove(path.c_str());
  EXPECT_EQ(first, second);
  // 20 frames of 16 ms and 40 of 17: 1000 ms of 44100 Hz stereo 16-bit.
  ASSERT_EQ(first.size(), 44u + 44100 * 4);
  SoundData wav;
  ASSERT_TRUE(ParseWav(first, wav));
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.rate, 44100);
  int loud = 0;
  for (short s : wav.samples) loud += s != 0;
  EXPECT_GT(loud, 10000) << "the sounds are in the file";
}

TEST_F(AudioServiceTest, CaptureToAnUnwritablePathFails) {
  EXPECT_FALSE(StartAudioCapture("/no/such/folder/out.wav"));
  StopAudioCapture();
}

}  // namespace
