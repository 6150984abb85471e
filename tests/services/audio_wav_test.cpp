// The WAV reader: the formats it takes, and garbage or cut-off files that
// must give 0 without a crash.
#include <random>

#include "engine/services/audio/wav.h"
#include "tests/services/audio_test_util.h"

namespace {

// Each value is cut to one char, which lets chunk bodies be written byte by byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string b;
  for (int v : values) b += char(v);
  return b;
}

TEST(AudioWavTest, ReadsThePcmFormats) {
  // The 22 extension bytes are 2 + 4 + 2 + 14: valid bits, channel mask, then a 16-byte sub-format
  // whose first two bytes give PCM.
  std::string extensible = FmtBody(0xFFFE, 1, 8000, 16);
  PutLe(extensible, 22, 2);      // extra bytes
  PutLe(extensible, 16, 2);      // valid bits
  PutLe(extensible, 4, 4);       // channel mask
  PutLe(extensible, 1, 2);       // sub-format: PCM
  extensible += std::string(14, '\x10');
  // Expected samples are always 16-bit. 8-bit bytes are unsigned around 128 and scaled by 256, so
  // 0, 128 and 255 become -32768, 0 and 32512. In the last case, 44 header bytes plus 3 data bytes
  // hold one whole sample and the odd byte is dropped.
  struct Case {
    const char* name;
    std::string file;
    int channels, rate, frames;
    std::vector<int> samples;
  } cases[] = {
      {"16-bit mono", Wav16({0, 32767, -32768}), 1, 44100, 3, {0, 32767, -32768}},
      {"16-bit stereo", Wav16({1, -1, 2, -2}, 2, 22050), 2, 22050, 2, {1, -1, 2, -2}},
      {"8-bit mono", Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 8)) + Chunk("data", Bytes({0, 128, 255}))),
       1, 11025, 3, {-32768, 0, 32512}},
      {"extensible", Riff(Chunk("fmt ", extensible) + Chunk("data", Bytes({5, 0}))), 1, 8000, 1, {5}},
      {"odd chunk before fmt",
       Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 1, 8000, 16)) + Chunk("data", Bytes({7, 0}))),
       1, 8000, 1, {7}},
      {"data before fmt", Riff(Chunk("data", Bytes({9, 0})) + Chunk("fmt ", FmtBody(1, 1, 8000, 16))),
       1, 8000, 1, {9}},
      {"half a frame at the end", Wav16({3, 4}, 1).substr(0, 44 + 3), 1, 44100, 1, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundData s;
    std::string why;
    ASSERT_TRUE(ParseWav(c.file, s, &why)) << why;
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.rate, c.rate);
    EXPECT_EQ(s.frames, c.frames);
    // Widens the shorts to int so they compare with the case's vector.
    EXPECT_EQ(std::vector<int>(s.samples.begin(), s.samples.end()), c.samples);
  }
}

TEST(AudioWavTest, RejectsWhatItCannotPlay) {
  // One valid data chunk is shared, so each case fails only for its format or framing.
  const std::string data = Chunk("data", Bytes({1, 0, 2, 0}));
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"RIFF alone", "RIFF"},
      {"not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12)},
      {"no chunks", Riff("")},
      {"no format", Riff(data)},
      {"no data", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16)))},
      {"short format", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 14)) + data)},
      {"float", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + data)},
      {"24-bit", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 24)) + data)},
      {"no channels", Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 16)) + data)},
      {"three channels", Riff(Chunk("fmt ", FmtBody(1, 3, 8000, 16)) + data)},
      {"rate 0", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data)},
      {"empty data", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16)) + Chunk("data", ""))},
      {"huge chunk size", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16)) + "data\xff\xff\xff\xff")},
  };
  for (const auto& c : cases) {
    SoundData s;
    EXPECT_FALSE(ParseWav(c.file, s)) << c.name;
    // Loading from memory must refuse the same files, giving sound 0.
    EXPECT_EQ(LoadSoundFromMemory(c.file, 0), 0) << c.name;
  }
  EXPECT_EQ(LoadSound("no/such/file.wav", 0), 0);
}

// Every cut of a good file either fails or keeps only whole frames; random
// bytes and random damage never crash the reader.
TEST(AudioWavTest, SurvivesTruncationAndGarbage) {
  // 44 header bytes plus two stereo frames of 4 bytes: 52 bytes.
  const std::string good = Wav16({100, 200, 300, 400}, 2);
  for (size_t n = 0; n < good.size(); n++) {
    SoundData s;
    const bool ok = ParseWav(good.substr(0, n), s);
    // Every cut below 48 bytes must fail; a cut at 50 keeps (50 - 44) / 4 = 1 frame, even though
    // the header still declares 8 data bytes.
    EXPECT_EQ(ok, n >= 44 + 4) << "cut at " << n;
    if (ok) {
      EXPECT_EQ(s.frames, int(n - 44) / 4) << "cut at " << n;
    }
  }
  // A fixed seed tries the same damaged files on every run.
  std::mt19937 random(241);
  for (int i = 0; i < 3000; i++) {
    std::string bytes = good;
    // Odd rounds are random files under 80 bytes, with the RIFF and WAVE tags forced in once there
    // is room so the reader gets past its first check; even rounds change four bytes of the good
    // file.
    if (i % 2) {
      bytes.resize(random() % 80);
      for (char& b : bytes) b = char(random());
      if (bytes.size() >= 12) bytes.replace(0, 4, "RIFF"), bytes.replace(8, 4, "WAVE");
    } else {
      for (int k = 0; k < 4; k++) bytes[random() % bytes.size()] = char(random());
    }
    SoundData s;
    if (ParseWav(bytes, s)) {
      ASSERT_EQ(s.samples.size(), size_t(s.frames) * s.channels);
      // Every sample takes at least one byte of the file, so more samples than bytes cannot come
      // from real data.
      ASSERT_LE(s.samples.size(), bytes.size());
    }
  }
}

}  // namespace
