/*
 * Checks three parts of asset loading: font sizes worked out from the display width, numbered
 * sound effects read from the game folder, and reloading the common assets without memory growing.
 * The loading tests start a headless platform and use GameFolderFixture's temporary game folder.
 * That fixture's log lets a test check which effects were read. Sound data is built in memory by
 * TinyWav, so the tests need no sound files of their own.
 */
#include "engine/assets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics_mode.h"
#include "engine/services/audio.h"
#include "engine/services/graphics.h"
#include "engine/services/memory.h"
#include "engine/services/platform.h"
#include "engine/setup_file.h"
#include "tests/engine/engine_fixture.h"
#include "build_paths.h"

namespace {

// A mono 8-bit PCM WAV of n silent samples.
std::string TinyWav(int n) {
  // Packs the value as four little-endian bytes, the byte order RIFF files use; u16 below does the
  // same with two.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The format chunk is 16 bytes: PCM, one channel, 22050 Hz, a byte rate of 22050 and a block of
  // one byte, at 8 bits. With one byte per sample, the length the engine reports equals n.
  std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(22050) + u16(1) + u16(8);
  // 8-bit PCM is unsigned, so 0x80 is the silent midpoint.
  std::string data = "data" + u32(n) + std::string(n, '\x80');
  // The RIFF size counts "WAVE" and both chunks. For n = 100 that is 4 + 24 + 108 = 136.
  return "RIFF" + u32(4 + fmt.size() + data.size()) + "WAVE" + fmt + data;
}

// Starts the platform headless for one test and shuts it down when the test's scope ends, so each
// test begins fresh.
struct Headless {
  Headless() {
    PlatformOptions options;
    options.headless = true;
    InitPlatform(options);
  }
  ~Headless() { ShutdownPlatform(); }
};

}  // namespace

// At every width listed, slots 10 to 13 keep the same size. The first nine grow as the width drops
// from 900 to 800 and from 640 to 599.
TEST(Assets, FontSizesFollowTheDisplayWidth) {
  const struct {
    int width;
    std::vector<int> sizes;  // slots 1..13
  } cases[] = {
      {1024, {24, 16, 16, 20, 96, 72, 32, 32, 14, 112, 96, 32, 20}},
      {900, {24, 16, 16, 20, 96, 72, 32, 32, 14, 112, 96, 32, 20}},
      {800, {28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20}},
      {640, {28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20}},
      {599, {36, 32, 32, 30, 144, 108, 48, 48, 21, 112, 96, 32, 20}},
  };
  for (const auto& c : cases) {
    float a = 0, b = 0;
    FontScales(c.width, a, b);
    std::vector<int> sizes;
    for (int slot = 1; slot <= 13; ++slot) sizes.push_back(FontSize(slot, a, b));
    EXPECT_EQ(sizes, c.sizes) << "width " << c.width;
  }
}

// Only 001, 003 and 200 count toward the returned 3. Slot 2 is filled in advance to show that a
// missing file leaves its entry alone.
TEST(Assets, SoundEffectsLoadByNumberAndSkipTheGaps) {
  Headless platform;
  GameFolderFixture folder;
  WriteTestFile(folder.game + "/001.wav", TinyWav(100));
  WriteTestFile(folder.game + "/003.wav", TinyWav(300));
  WriteTestFile(folder.game + "/200.wav", TinyWav(200));
  WriteTestFile(folder.game + "/201.wav", TinyWav(200));  // beyond the table
  WriteTestFile(folder.game + "/2.wav", TinyWav(200));    // not three digits
  Sound kept = LoadSoundFromMemory(TinyWav(50), 0);
  Assets().sounds[2] = kept;
  EXPECT_EQ(LoadSoundEffects(), 3);
  EXPECT_EQ(SoundLength(Assets().sounds[1]), 100);
  EXPECT_EQ(Assets().sounds[2], kept);  // a missing number keeps its entry
  EXPECT_EQ(SoundLength(Assets().sounds[3]), 300);
  EXPECT_EQ(SoundLength(Assets().sounds[200]), 200);
  for (int i = 4; i < 200; ++i) EXPECT_EQ(Assets().sounds[i], 0) << i;
  EXPECT_EQ(folder.LogLines(), (std::vector<std::string>{"\tSFX(1)", "\tSFX(3)", "\tSFX(200)"}));
}

TEST(Assets, ReloadingFreesWhatItReplaces) {
  Headless platform;
  GameFolderFixture folder;
  std::system(("cp '" ZANKU_SOURCE_DIR "/Files/Common/'* '" + folder.common + "/'").c_str());
  WriteTestFile(folder.game + "/005.wav", TinyWav(10000));
  Gfx() = GraphicsState();
  Gfx().graphicsOpen = 1;  // no splash here
  // GCMemAlloced is read before the first load and after it, which gives the cost of one full
  // load.
  int64_t before = GCMemAlloced();
  LoadCommonAssets();
  int64_t loaded = GCMemAlloced();
  // The loader reads from the Common folder but must end back in the game folder.
  EXPECT_EQ(CurrentDir(), folder.game);
  const AssetState& a = Assets();
  EXPECT_EQ(ImageFrames(a.imgIcons), 64);
  EXPECT_EQ(ImageWidth(a.imgIconsCrisp), 16);
  for (int slot = 1; slot <= 13; ++slot) EXPECT_NE(a.fonts[slot], 0) << slot;
  EXPECT_NE(a.imgLogo, 0);
  EXPECT_NE(a.imgCommunityLogo, 0);
  EXPECT_EQ(SoundLength(a.sounds[5]), 10000);

  // Mode changes reload everything; memory must not grow with them.
  for (int i = 0; i < 3; ++i) LoadCommonAssets();
  int64_t growth = GCMemAlloced() - loaded;
  // Three more reloads may add less than a quarter of one load's cost, so replaced assets must be
  // freed.
  EXPECT_LT(growth, (loaded - before) / 4) << "one load costs " << (loaded - before);
  EXPECT_EQ(SoundLength(a.sounds[5]), 10000);
}
