// The software mixer through the public sound API: rate, pan, volume, clicks
// and many voices, rendered with MixAudio.
#include <cmath>
#include <cstdlib>

#include "tests/services/audio_test_util.h"

namespace {

using AudioMixerTest = AudioTest;

// A ramp plays back resampled: rate r reads the sound r frames per output
// frame, and the channel stops after length / (r * soundRate / mixRate) frames.
// Rates are held to 0.25..8, and a rate of 0 is a rest that ends at once.
TEST_F(AudioMixerTest, RateResamplesAndSetsTheLength) {
  struct Case {
    int soundRate;
    float rate;
    int frames;  // output frames until the channel stops
  } cases[] = {{44100, 1, 1000},     {44100, 2, 500},   {44100, 0.5f, 2000},
               {22050, 1, 2000},     {44100, 4, 250},   {44100, 10, 125},
               {44100, 0.1f, 4000},  {44100, 4.238f, 236}, {44100, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound rate " << c.soundRate << ", rate " << c.rate);
    std::vector<int> ramp(1000);
    for (int i = 0; i < 1000; i++) ramp[i] = i * 16;
    const Sound sound = LoadSoundFromMemory(Wav16(ramp, 1, c.soundRate), 0);
    ASSERT_NE(sound, 0);
    const Channel ch = Start(sound, c.rate);
    const std::vector<short> out = Mix(c.frames - 1);
    EXPECT_EQ(ChannelPlaying(ch), 1);
    Mix(1);
    EXPECT_EQ(ChannelPlaying(ch), 0);
    // Linear interpolation of a ramp is the ramp itself.
    const double perFrame = std::clamp(c.rate, 0.25f, 8.0f) * c.soundRate / 44100.0;
    for (int k = 0; k < c.frames - 1; k += 37) {
      const double expected = k * perFrame * 16;
      ASSERT_NEAR(out[2 * k], expected, 1.0) << "frame " << k;
      ASSERT_EQ(out[2 * k + 1], out[2 * k]) << "frame " << k;
    }
    EXPECT_EQ(Mix(4)[0], 0);  // silent once ended
  }
}

TEST_F(AudioMixerTest, PanAndVolumeSetEachSide) {
  struct Case {
    float volume, pan;
    int left, right;
  } cases[] = {{1, -1, 10000, 0},   {1, 0, 10000, 10000},   {1, 1, 0, 10000},
               {0.5f, 0, 5000, 5000}, {0.5f, 0.5f, 2500, 5000}, {0, 0, 0, 0},
               {2, -3, 10000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pan " << c.pan);
    const Channel ch = Start(ConstantSound(10000, 100), 1, c.volume, c.pan);
    const std::vector<short> out = Mix(50);
    EXPECT_NEAR(out[0], c.left, 1);
    EXPECT_NEAR(out[1], c.right, 1);
    EXPECT_NEAR(out[98], c.left, 1);
    EXPECT_NEAR(out[99], c.right, 1);
    StopChannel(ch);
    Mix(400);
  }
}

TEST_F(AudioMixerTest, StereoSoundsKeepTheirSides) {
  const Sound sound = LoadSoundFromMemory(Wav16({1000, -2000, 1000, -2000}, 2), 0);
  ASSERT_EQ(SoundLength(sound), 2);
  Start(sound);
  const std::vector<short> out = Mix(1);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], -2000);
}

// Whatever cuts a sounding channel off, the output glides to silence over a
// few milliseconds instead of jumping, and the channel state changes at once.
TEST_F(AudioMixerTest, CuttingASoundDoesNotClick) {
  const int kLevel = 20000;
  const int kMaxStep = 400;      // a click is a jump of thousands
  const int kSilentAfter = 250;  // frames: under 6 ms
  struct Case {
    const char* name;
    void (*cut)(Channel, Sound);
    int playing;
  } cases[] = {
      {"stop", [](Channel c, Sound) { StopChannel(c); }, 0},
      {"volume 0", [](Channel c, Sound) { SetChannelVolume(c, 0); }, 1},
      {"pause", [](Channel c, Sound) { SetChannelPaused(c, 1); }, 1},
      {"cue again", [](Channel c, Sound s) { CueSound(s, c); }, 1},
      {"pan away", [](Channel c, Sound) { SetChannelPan(c, 1); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sound sound = ConstantSound(kLevel, 44100);
    const Channel ch = Start(sound);
    Mix(100);
    c.cut(ch, sound);
    EXPECT_EQ(ChannelPlaying(ch), c.playing);
    const std::vector<short> out = Mix(kSilentAfter + 50);
    int previous = kLevel;
    for (int k = 0; k < kSilentAfter + 50; k++) {
      ASSERT_LE(std::abs(out[2 * k] - previous), kMaxStep) << "frame " << k;
      previous = out[2 * k];
      if (k >= kSilentAfter) {
        ASSERT_EQ(out[2 * k], 0) << "frame " << k;
      }
    }
    EXPECT_LT(out[2], kLevel) << "the fade starts at once";
    StopChannel(ch);
    Mix(400);
  }
}

TEST_F(AudioMixerTest, ResumingAPausedChannelGlidesBackAndContinues) {
  std::vector<int> ramp(2000);
  for (int i = 0; i < 2000; i++) ramp[i] = 10000 + i;
  const Channel ch = Start(LoadSoundFromMemory(Wav16(ramp), 0));
  Mix(500);
  SetChannelPaused(ch, 1);
  Mix(1000);
  SetChannelPaused(ch, 0);
  const std::vector<short> out = Mix(1);
  EXPECT_LT(std::abs(out[0]), 400) << "no jump back in";
  Mix(1498);
  EXPECT_EQ(ChannelPlaying(ch), 1) << "the pause kept its place";
  Mix(1);
  EXPECT_EQ(ChannelPlaying(ch), 0);
}

TEST_F(AudioMixerTest, MixesThreeHundredChannelsAtOnce) {
  const int kChannels = 300;
  const Sound sound = ConstantSound(100, 1000);
  std::vector<Channel> channels;
  for (int i = 0; i < kChannels; i++) channels.push_back(Start(sound));
  const std::vector<short> out = Mix(500);
  for (int k = 0; k < 500; k++) ASSERT_EQ(out[2 * k], 100 * kChannels) << "frame " << k;
  for (Channel ch : channels) ASSERT_EQ(ChannelPlaying(ch), 1);
  // Louder than 16 bits is held just under full scale instead of wrapping round.
  for (int i = 0; i < kChannels; i++) Start(sound);
  const short loud = Mix(1)[0];
  EXPECT_GT(loud, 30000);
  EXPECT_LT(loud, 32767);
}

// Four full-scale tones at once: at full volume the limiter keeps every sample
// off the rails without flattening the waves; at the default volumes (a
// quarter) the mix is exactly the sum of the voices, as loud as it always was.
TEST_F(AudioMixerTest, FullVolumeMixNeverClipsAndQuietMixIsUntouched) {
  const int kFrames = 8820;
  std::vector<Sound> tones;
  for (int period : {100, 147, 211, 300}) {
    std::vector<int> wave(kFrames);
    for (int i = 0; i < kFrames; i++) wave[i] = int(24000 * std::sin(2 * M_PI * i / period));
    tones.push_back(LoadSoundFromMemory(Wav16(wave), 0));
  }
  auto mixAll = [&](float volume) {
    for (Sound s : tones) Start(s, 1, volume);
    return Mix(kFrames);
  };
  auto share = [&](const std::vector<short>& out, int atLeast) {
    int n = 0;
    for (short v : out) n += std::abs(int(v)) >= atLeast;
    return double(n) / double(out.size());
  };
  // Longest stretch of one side's samples near full scale once the limiter has
  // settled: a clipper's flat tops.
  auto longestTop = [](const std::vector<short>& out) {
    int longest = 0, run = 0;
    for (size_t i = 2 * 441; i < out.size(); i += 2) {  // after the first 10 ms
      run = std::abs(int(out[i])) >= 32000 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  };
  auto rms = [](const std::vector<short>& out) {
    double sum = 0;
    for (short v : out) sum += double(v) * v;
    return std::sqrt(sum / double(out.size()));
  };

  const std::vector<short> full = mixAll(1);
  EXPECT_EQ(share(full, 32767), 0.0) << "clipped samples";
  EXPECT_LE(longestTop(full), 8) << "flattened tops";
  Mix(44100);  // the limiter's gain recovers in silence

  const std::vector<short> quiet = mixAll(0.25f);
  std::vector<int> sum(quiet.size(), 0);
  for (Sound s : tones) {
    Start(s, 1, 0.25f);
    const std::vector<short> alone = Mix(kFrames);
    for (size_t i = 0; i < alone.size(); i++) sum[i] += alone[i];
  }
  for (size_t i = 0; i < quiet.size(); i++) ASSERT_EQ(quiet[i], sum[i]) << "sample " << i;
  EXPECT_GT(rms(full), 1.5 * rms(quiet)) << "full volume stays clearly louder";
}

TEST_F(AudioMixerTest, ChannelHandlesAndBadSounds) {
  const Sound sound = ConstantSound(1000, 100);
  const Channel a = AllocChannel(), b = AllocChannel();
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(ChannelPlaying(a), 0) << "a new channel is idle";
  EXPECT_EQ(CueSound(sound, a), a);
  EXPECT_EQ(ChannelPlaying(a), 1) << "cued, paused, not finished";
  // Sounds that failed to load play nothing and never crash.
  EXPECT_EQ(CueSound(0), 0);
  EXPECT_EQ(CueSound(sound, 99999), 0);
  EXPECT_EQ(CueSound(0, a), a);
  EXPECT_EQ(ChannelPlaying(a), 0);
  StopChannel(0);
  SetChannelRate(0, 2);
  EXPECT_EQ(ChannelPlaying(0), 0);
  // Rates outside 1/4..8 are held to it, 0 and below are rests; nonsense values fall back.
  SetChannelRate(b, 0.1f);
  EXPECT_EQ(ChannelRate(b), 0.25f);
  SetChannelRate(b, 20);
  EXPECT_EQ(ChannelRate(b), 8.0f);
  SetChannelRate(b, -1);
  EXPECT_EQ(ChannelRate(b), 0.0f);
  SetChannelRate(b, NAN);
  EXPECT_EQ(ChannelRate(b), 1.0f);
  SetChannelVolume(b, NAN);
  EXPECT_EQ(ChannelVolume(b), 0.0f);
  // A sound freed while it plays finishes playing.
  const Channel c = Start(sound);
  FreeSound(sound);
  EXPECT_EQ(SoundLength(sound), 0);
  EXPECT_EQ(Mix(1)[0], 1000);
  Mix(99);
  EXPECT_EQ(ChannelPlaying(c), 0);
}

}  // namespace
