// Score pop-ups and the sound-effect player.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/channels.h"
#include "engine/flow_state.h"
#include "engine/setup_file.h"
#include "engine/services/audio.h"
#include "engine/services/graphics.h"
#include "game/popups.h"
#include "game/sfx.h"
#include "tests/support/headless.h"

namespace {

TEST(PopupTest, RisesThirtyPixelsAndFadesOutInTwoSecondsEach) {
  UseHeadlessPlatform();
  std::vector<ore>& list = Popups().scorePopups;
  list.clear();
  int score = 10;
  // Adds the points to score and pushes a pop-up at (100, 200); even 0 points pushes one.
  AddScoreTo(score, 0, 100, 200, 255, 255, 0);  // 0 points still shows
  // Each draw counts t down from 120 and raises y: after 60 frames t is 60 and y is 185, so 0.25
  // px a frame and 30 px over the pop-up's 120 frames.
  for (int i = 0; i < 60; i++) DrawScorePopUps();
  AddScoreTo(score, 1, 100, 200, 255, 255, 0);
  EXPECT_EQ(score, 11);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].t, 60);
  EXPECT_FLOAT_EQ(list[0].y, 200 - 15);
  EXPECT_EQ(list[1].t, 120);
  // 59 more draws leave the first pop-up at t 1; the next draw removes it.
  for (int i = 0; i < 59; i++) DrawScorePopUps();
  EXPECT_EQ(list.size(), 2u);
  DrawScorePopUps();  // the first one's 120th frame
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].n, 1);
  for (int i = 0; i < 60; i++) DrawScorePopUps();
  EXPECT_TRUE(list.empty());
}

TEST(PopupTest, WaitsUnseenWhileThePlayIsPausedAndGoesOnAfter) {
  UseHeadlessPlatform();
  std::vector<ore>& list = Popups().scorePopups;
  list.clear();
  const int state = Flow().gameState;
  int score = 0;
  AddScoreTo(score, 1, 100, 200, 255, 255, 0);
  // While gameState is 2 the pop-up is neither aged nor drawn, so 200 draws leave t at 120 and
  // record no text.
  Flow().gameState = 2;
  RecordDrawnTexts(true);
  for (int i = 0; i < 200; i++) DrawScorePopUps();  // longer than a pop-up lives
  const size_t drawnWhilePaused = DrawnTexts().size();
  RecordDrawnTexts(false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].t, 120);
  EXPECT_EQ(drawnWhilePaused, 0u);
  Flow().gameState = 1;
  DrawScorePopUps();
  // The flow state is put back before the check so a failure does not leak it into later tests.
  Flow().gameState = state;
  EXPECT_EQ(list[0].t, 119);
}

// A short generated WAV: 16-bit mono, a second of a square wave.
std::string TestWav() {
  // 22050 samples at 22050 Hz make one second; the sign flips every 50 samples, a period of 100
  // samples.
  const int rate = 22050, frames = rate;
  std::string data;
  for (int i = 0; i < frames; i++) {
    const short s = (i / 50) % 2 ? 8000 : -8000;
    data.append(reinterpret_cast<const char*>(&s), 2);
  }
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // The header's byte rate is rate * 2 and its block align 2 for 16-bit mono; the lambdas copy
  // native byte order, which matches WAV only on a little-endian host.
  return "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(data.size()) + data;
}

TEST(SfxTest, CursorClampsAndVolume) {
  UseHeadlessPlatform();
  Sound sound = LoadSoundFromMemory(TestWav(), 0);
  ASSERT_NE(sound, 0);
  AssetState& assets = Assets();
  assets.sounds[7] = sound;
  assets.sounds[8] = 0;
  ::Setup().settings[kSetMasterVolume] = 50;
  ::Setup().settings[kSetSoundVolume] = 50;
  // Starting at 254 makes the second loaded play wrap the cursor.
  Sfx().cursor = 254;
  Channel music[20];
  // Slots 0 to 19 are copied so the end of the test can check they were left alone.
  std::copy(Channels().slot, Channels().slot + 20, music);

  PlaySfx(8, 1, 1, 0);  // nothing loaded there: no effect, cursor stays
  EXPECT_EQ(Sfx().cursor, 254);
  // Rate 10 comes out as 4 and 0.1 as 0.25, so the rate is held to [0.25, 4]; volume is 1 × 50%
  // master × 50% sound = 0.25.
  PlaySfx(7, 10, 1, 0);
  EXPECT_EQ(Sfx().cursor, 255);
  Channel first = Channels().slot[255];
  ASSERT_NE(first, 0);
  EXPECT_FLOAT_EQ(ChannelRate(first), 4);
  EXPECT_FLOAT_EQ(ChannelVolume(first), 0.25f);
  EXPECT_TRUE(ChannelPlaying(first));
  // Volume 3 is held to 1 (still 0.25) and pan -7 to -1; the cursor goes from 255 to 20, the first
  // slot after the music's.
  PlaySfx(7, 0.1f, 3, -7);  // wraps past 255 to the first effect slot
  EXPECT_EQ(Sfx().cursor, 20);
  Channel second = Channels().slot[20];
  ASSERT_NE(second, 0);
  EXPECT_FLOAT_EQ(ChannelRate(second), 0.25f);
  EXPECT_FLOAT_EQ(ChannelVolume(second), 0.25f);
  EXPECT_FLOAT_EQ(ChannelPan(second), -1);
  // Volume 0.5 × 0.25 = 0.125, in slot 21.
  PlaySfx(7, 1, 0.5f, 0.3f);
  EXPECT_FLOAT_EQ(ChannelVolume(Channels().slot[21]), 0.125f);
  // The music's slots are never touched.
  for (int i = 0; i < 20; i++) EXPECT_EQ(Channels().slot[i], music[i]) << i;

  // Every effect slot is stopped and zeroed, and slot 7 unlinked before its sound is freed, so no
  // channel or asset entry refers to it afterwards.
  for (int i = 20; i < 260; i++) {
    if (Channels().slot[i]) StopChannel(Channels().slot[i]);
    Channels().slot[i] = 0;
  }
  assets.sounds[7] = 0;
  FreeSound(sound);
}

}  // namespace
