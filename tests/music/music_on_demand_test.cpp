// Music on demand, through the real program run headless with its sound
// captured (--audio-out) and the effects at 0, so any sound heard is music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/services/files.h"
#include "tests/support/game_runs.h"

namespace {

// The effects silent, so that a capture holds the music alone.
const char kEffectsAtZero[] = "[Audio]\r\nMaster = 50\r\nSound = 0\r\nMusic = 50\r\n";

void Write(const std::string& path, const std::string& bytes) {
  Stream s = WriteFile(path);
  WriteBytes(s, bytes);
  CloseStream(s);
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  ReadAllBytes(path, bytes);
  return bytes;
}

// RMS of a captured 16-bit WAV's samples from the given second on; -1 when
// the file holds no data there.
double RmsFrom(const std::string& wav, double second) {
  const size_t data = wav.find("data");
  if (data == std::string::npos) return -1;
  const size_t start = data + 8 + 4 * size_t(second * 44100);  // stereo 16-bit at 44.1 kHz
  if (start >= wav.size()) return -1;
  double sum = 0;
  size_t n = 0;
  for (size_t i = start; i + 1 < wav.size(); i += 2, ++n) {
    int16_t v;
    std::memcpy(&v, wav.data() + i, 2);
    sum += double(v) * v;
  }
  return std::sqrt(sum / double(n));
}

}  // namespace

TEST(MusicOnDemand, SilentUntilMOnTheTitleAndTheChoiceIsNotKeptByAHeadlessRun) {
  const struct {
    const char* name;
    std::string script;
    bool heard;
  } cases[] = {
      {"left alone", "", false},
      // The title is up from about frame 330, after the engine test.
      {"M pressed", "400 press M\n402 release M\n", true},
  };
  for (const auto& c : cases) {
    const std::string folder = FreshGameFolder();
    Write(folder + "/Files/Setup.ini", kEffectsAtZero);
    Write(folder + "/script.txt", c.script);
    ASSERT_EQ(RunGameIn(folder, "--headless --input script.txt --frames 900 --audio-out mix.wav"), 0)
        << c.name;
    const double rms = RmsFrom(Bytes(folder + "/mix.wav"), 0);
    ASSERT_GE(rms, 0) << c.name << ": nothing captured";
    if (c.heard) {
      EXPECT_GT(rms, 100) << c.name;
    } else {
      EXPECT_EQ(rms, 0) << c.name;
    }
    EXPECT_EQ(FileType(folder + "/Files/Options.ini"), 0) << c.name << ": a headless replay kept it";
  }
}

TEST(MusicOnDemand, APlayGoesAlikeWithMusicOnOrOff) {
  // The tune reseeds the one random generator at every bar; the play's own
  // draws (which fireball frame meets the hero, which cry and at what pitch)
  // must not notice. With the Music slider at 0 the tune runs unheard, so
  // the effects of the two plays must match sample for sample.
  std::string records[2], effects[2];
  for (int on = 0; on < 2; ++on) {
    const std::string folder = FreshGameFolder();
    Write(folder + "/Files/Setup.ini", "[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 0\r\n");
    if (on) Write(folder + "/Files/Options.ini", "Music = On\r\n");
    const long frames = LastScriptFrame(Bytes(folder + "/Files/241/route.txt")) + 30;
    ASSERT_EQ(RunGameIn(folder, "--headless --input Files/241/route.txt --scores " + kRunScores +
                                    " --audio-out mix.wav --frames " + std::to_string(frames)),
              0);
    records[on] = FirstScoreRecord(folder + "/" + kRunScores);
    ASSERT_FALSE(records[on].empty()) << "music " << on << ": the route kept no record";
    effects[on] = Bytes(folder + "/mix.wav");
    ASSERT_GT(RmsFrom(effects[on], 10), 100) << "music " << on << ": the play made no sound";
    const bool tune = Bytes(folder + "/Files/Debug.txt").find("Starting tune space") != std::string::npos;
    EXPECT_EQ(tune, on == 1);
  }
  EXPECT_EQ(records[1], records[0]);
  EXPECT_TRUE(effects[1] == effects[0]) << "the play's effects differ with the tune running";
}
