/*
 * Checks how the score file is loaded, saved and kept safe. Each test runs in a fresh temporary
 * folder, with the shared score state emptied before and after. A test puts exact bytes on disk,
 * calls LoadScores or SaveScores, and then compares the in-memory list or the bytes left on disk.
 * After loading, the list runs newest first.
 */
#include "scores/score_file.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/services/files.h"
#include "scores/score_board.h"
#include "tests/support/headless.h"

namespace {

// The all-zero slot line that follows every record line in the file.
const std::string kZeroSlots = "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0\r\n";
// Two games as the game writes them.
const std::string kTwoGames = "1520|Player|0|64620353109|0|1|0|0\r\n" + kZeroSlots +
                              "340|Player|0|64620279600|0|1|0|1\r\n" + kZeroSlots;

// Runs each test in a fresh folder with an empty score list.
class ScoreFile : public ::testing::Test {
 protected:
  // kScoreFile is a relative path, so changing into a new temporary folder keeps each test's file
  // apart from the others; a failed change stops the test.
  void SetUp() override {
    home_ = CurrentDir();
    ASSERT_EQ(ChangeDir(MakeTempDir()), 1);
    ScoreData() = ScoreState();
  }
  void TearDown() override {
    // Hooks go back to normal first, so a failing write hook set by one test cannot reach later
    // tests.
    ResetFileHooks();
    ChangeDir(home_);
    ScoreData() = ScoreState();
  }
  // Writes the whole file in one go; an empty string leaves an empty file rather than no file.
  static void Put(const std::string& bytes) { ASSERT_TRUE(AtomicWrite(kScoreFile, bytes)); }
  // A read failure is ignored, so a missing file reads as an empty string.
  static std::string Get(const std::string& path) {
    std::string bytes;
    ReadAllBytes(path, bytes);
    return bytes;
  }
  static std::list<Scores>& List() { return ScoreData().ScoreList; }
  std::string home_;
};

}  // namespace

// Timestamp 64620353109 is later than 64620279600, so the 1520 game comes first even though both
// share a mode; the save must give back the same bytes, CRLF endings included.
TEST_F(ScoreFile, LoadsAndSavesByteForByte) {
  Put(kTwoGames);
  LoadScores();
  ASSERT_EQ(List().size(), 2u);
  const Scores& newest = List().front();
  EXPECT_EQ(newest.Score, 1520);
  EXPECT_EQ(newest.Name, "Player");
  EXPECT_EQ(newest.Timestamp, 64620353109);
  EXPECT_EQ(newest.GameMode, 1);
  EXPECT_EQ(List().back().Quit, 1);
  ASSERT_TRUE(SaveScores());
  EXPECT_EQ(Get(kScoreFile), kTwoGames);
}

// Timestamps 300, 200, 200, 100, 50 and 0 (Ann has no timestamp field) give the expected order;
// "Twin A" stays ahead of "Twin B" because it comes first in the file.
TEST_F(ScoreFile, OddRecordsLoadAsTheFormatSays) {
  // Written oldest first: loading sorts newest first, equal timestamps in file order.
  Put("10|First|0|100|0|0|0|0\r\n" + kZeroSlots +   //
      "20|Twin A|0|200|0|0|0|0\r\n" + kZeroSlots +  //
      "30|Twin B|0|200|0|0|0|0\r\n" + kZeroSlots +  //
      "-40| Neg |-7|300|-3|0|0|0\r\n-11|12\r\n" +   //
      "not a record\r\n"                            // skipped
      "5|Ann\r\n\r\n"                               // short record, empty slot line
      "6|Seven|0|50\r\n7\r\n");                     // a slot line without separators
  // The name comes from the first record in the file (the oldest here), not from the newest record
  // after sorting.
  ScoreData().PlayerName = "Someone";
  LoadScores();
  EXPECT_EQ(ScoreData().PlayerName, "First");  // the file's first record, not the newest
  std::vector<std::string> names;
  for (const Scores& r : List()) names.push_back(r.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Neg", "Twin A", "Twin B", "First", "Seven", "Ann"}));

  const Scores& neg = List().front();
  EXPECT_EQ(neg.Score, -40);  // 64-bit fields keep their sign
  EXPECT_EQ(neg.Badges, 7);   // 32-bit ones lose it
  EXPECT_EQ(neg.Level, 3);
  EXPECT_EQ(neg.Best[1], 11);
  EXPECT_EQ(neg.Best[2], 12);
  EXPECT_EQ(neg.Best[3], 0);

  const Scores& seven = *std::next(List().begin(), 4);
  EXPECT_EQ(seven.Best[1], 7);
  EXPECT_EQ(seven.Best[2], 7);
  EXPECT_EQ(seven.Best[3], 0);

  const Scores& ann = List().back();
  EXPECT_EQ(ann.Score, 5);
  EXPECT_EQ(ann.Timestamp, 0);
  for (int n = 0; n <= 30; ++n) EXPECT_EQ(ann.Best[n], 0) << "slot " << n;

  // Saving and loading again keeps the twins in their order.
  ASSERT_TRUE(SaveScores());
  LoadScores();
  names.clear();
  for (const Scores& r : List()) names.push_back(r.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Neg", "Twin A", "Twin B", "First", "Seven", "Ann"}));
}

// A missing file and an empty file both load no records and keep the current name.
TEST_F(ScoreFile, MissingOrEmptyFileKeepsTheName) {
  ScoreData().PlayerName = "Kim";
  LoadScores();
  EXPECT_TRUE(List().empty());
  Put("");
  LoadScores();
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(ScoreData().PlayerName, "Kim");
}

TEST_F(ScoreFile, RoundTripKeepsEveryField) {
  Scores r;
  r.Score = -12345678901;
  r.Timestamp = 64620353109;
  r.Badges = 9;
  r.Name = "Zed";
  for (int n = 0; n <= 30; ++n) r.Best[n] = n * 3;
  r.Level = 2;
  r.GameMode = 1;
  r.GameFlags = 4;
  r.Quit = 1;
  List().push_back(r);
  ASSERT_TRUE(SaveScores());
  LoadScores();
  ASSERT_EQ(List().size(), 1u);
  const Scores& back = List().front();
  EXPECT_EQ(back.Score, r.Score);
  EXPECT_EQ(back.Timestamp, r.Timestamp);
  EXPECT_EQ(back.Badges, r.Badges);
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(back.Best[0], 0);  // slot 0 is never stored
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(back.Best[n], n * 3) << "slot " << n;
  EXPECT_EQ(back.Level, 2);
  EXPECT_EQ(back.GameMode, 1);
  EXPECT_EQ(back.GameFlags, 4);
  EXPECT_EQ(back.Quit, 1);
}

// Each write of more than 10 bytes stores only 10, and a smaller write fails with ENOSPC, so the
// save stops partway through the file.
TEST_F(ScoreFile, AFailedSaveLeavesTheOldFileAndAGoodOneKeepsABackup) {
  Put(kTwoGames);
  LoadScores();
  List().push_back(NewScoreRecord(99, 1, 0));

  // The disk fills up halfway through the new file.
  GetFileHooks().write = [](int fd, const char* data, long size) -> long {
    static_cast<void>(fd);
    static_cast<void>(data);
    if (size > 10) return 10;
    errno = ENOSPC;
    return -1;
  };
  EXPECT_FALSE(SaveScores());
  EXPECT_EQ(Get(kScoreFile), kTwoGames);
  EXPECT_EQ(FileType(kScoreFile + ".tmp"), 0);

  ResetFileHooks();
  EXPECT_TRUE(SaveScores());
  EXPECT_EQ(Get(kScoreBackup), kTwoGames);
  LoadScores();
  EXPECT_EQ(List().size(), 3u);
}

// The in-memory state is cleared before reloading, so the record can only come back from disk.
TEST_F(ScoreFile, AddingARecordSavesAtOnce) {
  ScoreData().PlayerName = "Ann";
  AddScoreRecord(NewScoreRecord(77, 2, 1));
  ScoreData() = ScoreState();
  LoadScores();
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List().front().Score, 77);
  EXPECT_EQ(List().front().Name, "Ann");
  EXPECT_EQ(List().front().GameMode, 2);
  EXPECT_EQ(List().front().Quit, 1);
  EXPECT_GT(List().front().Timestamp, 0);
}

// The board draws whatever was loaded, for the table of the newest record.
static void DrawBoardOfNewest() {
  // An empty list gives no table to draw.
  if (ScoreData().ScoreList.empty()) return;
  const Scores& r = ScoreData().ScoreList.front();
  DrawScoreBoard(320, r.GameMode, r.Level, r.GameFlags);
}

// The fixed seed makes the noise the same on every run. Because the file is unreadable, the save
// must refuse and leave it as it was.
TEST_F(ScoreFile, DamagedFilesLoadWithoutHarm) {
  UseHeadlessPlatform();
  std::mt19937 random(7);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  Put(noise);
  LoadScores();
  DrawBoardOfNewest();
  // Binary content is no score file: nothing read, and it is never written over.
  EXPECT_TRUE(List().empty());
  List().push_back(NewScoreRecord(5, 1, 0));
  EXPECT_FALSE(SaveScores());
  EXPECT_EQ(Get(kScoreFile), noise);

  // Record and slot lines each carry 100 fields. Extra fields are ignored: Quit takes the eighth
  // value (8) and slot 30 takes the thirtieth (30).
  std::string hundred = "1";
  for (int i = 2; i <= 100; ++i) hundred += "|" + std::to_string(i);
  Put(hundred + "\r\n" + hundred + "\r\nno separator here\r\n");
  LoadScores();
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List().front().Quit, 8);
  EXPECT_EQ(List().front().Best[30], 30);
  DrawBoardOfNewest();

  std::string million;
  million.reserve(8000000);
  // Every thousandth line is a record, which gives 1000 records in one table; drawing that table
  // then prunes the list to 50.
  for (int i = 0; i < 1000000; ++i) million += i % 1000 == 0 ? "9|x|0|1\r\n" : "junk\r\n";
  Put(million);
  LoadScores();
  EXPECT_EQ(List().size(), 1000u);
  DrawBoardOfNewest();
  EXPECT_EQ(List().size(), 50u);  // the board keeps the 50 most recent of its table
}
