// Best times: their text, and "times.dat" kept as safely as the scores.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/services/files.h"
#include "scores/best_times.h"
#include "scores/score_file.h"
#include "tests/scores/scripted.h"
#include "tests/support/headless.h"

namespace {

TEST(PlayTimeText, FramesAtSixtyASecond) {
  const struct {
    long frames;
    const char* text;
  } cases[] = {{0, "0:00.00"},     {1, "0:00.01"},     {59, "0:00.98"},       {60, "0:01.00"},
               {4435, "1:13.91"}, {3599, "0:59.98"}, {216000, "60:00.00"}, {-5, "0:00.00"}};
  for (const auto& c : cases) EXPECT_EQ(PlayTimeText(c.frames), c.text) << c.frames << " frames";
}

TEST(TimesFileFor, BesideTheBoardOrNamedAfterTheRunsOwnFile) {
  EXPECT_EQ(TimesFileFor("scores.dat"), "times.dat");
  EXPECT_EQ(TimesFileFor("/home/a/game/scores.dat"), "/home/a/game/times.dat");
  EXPECT_EQ(TimesFileFor("run-scores.dat"), "run-scores.dat.times");
}

// A play of a lives option and length; its track one step a frame.
BestTime Play(int option, long frames, int64_t when) {
  BestTime t;
  t.livesOption = option;
  t.frames = frames;
  t.Timestamp = when;
  t.recording = {"0 slowrun 0", "0 random " + std::to_string(when), "3 press right 1"};
  t.track.assign(size_t(frames), TrackStep{100, 200, 9, 1});
  return t;
}

class BestTimesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessPlatform();
    scores_ = ScoreData();
    times_ = BestTimes();
    UseScoreFile(kScoreFile, true);
  }
  void TearDown() override {
    ScoreData() = scores_;
    BestTimes() = times_;
  }
  ScratchGameFolder folder_;

 private:
  ScoreState scores_;
  BestTimeState times_;
};

// Two copies of the game, both started before either finished: each adds its
// play to the file as the other left it. Only the fastest of an option keeps
// its track.
TEST_F(BestTimesFile, TwoCopiesFinishingAtOnceKeepBothTimes) {
  LoadBestTimes();
  AddBestTime(Play(0, 500, 1));
  const BestTimeState first = BestTimes();  // copy one, started

  LoadBestTimes();  // copy two, started
  const BestTimeState second = BestTimes();

  BestTimes() = first;
  AddBestTime(Play(0, 400, 2));
  BestTimes() = second;
  AddBestTime(Play(0, 450, 3));
  AddBestTime(Play(2, 900, 4));

  std::string bytes;
  ASSERT_TRUE(ReadAllBytes(kTimesFile, bytes));
  const std::list<BestTime> saved = ParseBestTimes(bytes);
  ASSERT_EQ(saved.size(), 4u) << bytes.substr(0, 400);
  for (const BestTime& t : saved) {
    const bool fastest = t.frames == 400 || t.livesOption == 2;
    EXPECT_EQ(t.track.size(), fastest ? size_t(t.frames) : 0u) << t.frames << " frames";
    EXPECT_EQ(t.recording.size(), 3u);
  }
  // The copy that saved last knows the other's time too.
  ASSERT_NE(FastestTime(0), nullptr);
  EXPECT_EQ(FastestTime(0)->frames, 400);
  EXPECT_EQ(FastestTime(0)->track.size(), 400u);
  EXPECT_EQ(FastestTime(1), nullptr);
}

// Nothing is written by a run whose scores are not kept, nor over a file that
// could not be read; and a block cut short is dropped, not the file.
TEST_F(BestTimesFile, AFileThatCouldNotBeReadOrIsNotTheRunsStaysAsItIs) {
  const std::string binary("play 0 5 1 0\n\x01\x02\x03\x00", 15);
  const std::string cut = BestTimesText({Play(1, 3, 7)}) + "play 1 2 8 0\n0 slowrun 0\ntrack 2\n1 2 3 1\n";
  const struct {
    const char* name;
    std::string bytes;  // the file before; empty for none
    bool keep;
    bool written;
  } cases[] = {{"not kept", "", false, false},
               {"unreadable", binary, true, false},
               {"cut short", cut, true, true}};
  for (const auto& c : cases) {
    ::unlink(kTimesFile.c_str());
    if (!c.bytes.empty()) {
      ASSERT_TRUE(AtomicWrite(kTimesFile, c.bytes));
    }
    UseScoreFile(kScoreFile, c.keep);
    LoadBestTimes();
    AddBestTime(Play(1, 2, 9));
    std::string after;
    const bool there = ReadAllBytes(kTimesFile, after);
    if (!c.written) {
      EXPECT_EQ(there ? after : "", c.bytes) << c.name;
      continue;
    }
    const std::list<BestTime> saved = ParseBestTimes(after);
    ASSERT_EQ(saved.size(), 2u) << c.name;
    EXPECT_EQ(saved.front().Timestamp, 7) << c.name;
    EXPECT_EQ(saved.back().Timestamp, 9) << c.name;
  }
}

}  // namespace
