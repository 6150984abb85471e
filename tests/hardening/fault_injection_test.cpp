// The files the player cares about ("Setup.ini", "scores.dat", screenshots)
// under failing writes: a full disk at every byte position, a failing sync, a
// failing rename. The old file must stay byte for byte, no temporary may be
// left, the log must say what failed, and the game must go on.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "engine/frame.h"
#include "engine/screenshot.h"
#include "engine/services/audio.h"
#include "engine/services/graphics.h"
#include "engine/setup_file.h"
#include "scores/score_file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/file_faults.h"
#include "tests/support/headless.h"

namespace {

void FailSync(int err) {
  GetFileHooks().fsync = [err](int) {
    errno = err;
    return -1;
  };
}

void FailRename(int err) {
  GetFileHooks().rename = [err](const char*, const char*) {
    errno = err;
    return -1;
  };
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(dir)) names.insert(e->d_name);
    ::closedir(dir);
  }
  return names;
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  ReadAllBytes(path, bytes);
  return bytes;
}

// One way to make a save fail, and the words the log must give for it.
struct Fault {
  std::string name;
  std::function<void()> install;
  std::string cause;
};

// Every byte position of a file of `size` bytes (the disk fills up there),
// then a disk that takes nothing at all, a failing sync and a failing rename.
std::vector<Fault> FaultsFor(size_t size) {
  std::vector<Fault> faults;
  for (long at = 0; at < long(size); ++at) {
    faults.push_back({"disk full at byte " + std::to_string(at), [at] { FailWritesAfter(at, ENOSPC); },
                      std::strerror(ENOSPC)});
  }
  faults.push_back({"write of nothing", [] {
                      GetFileHooks().write = [](int, const char*, long) -> long { return 0; };
                    },
                    std::strerror(ENOSPC)});
  faults.push_back({"sync fails", [] { FailSync(EIO); }, std::strerror(EIO)});
  faults.push_back({"rename fails", [] { FailRename(EXDEV); }, std::strerror(EXDEV)});
  return faults;
}

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessPlatform();
    ResetFileHooks();
  }
  void TearDown() override { ResetFileHooks(); }

  // The log says the save failed and why.
  void ExpectLogged(const std::string& what, const std::string& cause, const std::string& fault) {
    const std::vector<std::string> lines = folder.LogLines();
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(what) != std::string::npos && line.find(cause) != std::string::npos;
    });
    EXPECT_TRUE(found) << fault << ": no log line with \"" << what << "\" and \"" << cause << "\"";
  }

  GameFolderFixture folder;
};

TEST_F(FaultInjection, SetupFileKeepsTheOldFileWhateverFails) {
  const std::string path = folder.files + "/Setup.ini";
  const std::string old = "[Graphics]\r\nWidth=1024\r\nHeight=768\r\n";
  WriteTestFile(path, old);
  SetDefaultSettings();
  ::Setup().settings[kSetWidth] = 1280;
  const std::string wanted = SetupText(AudioDrivers());
  const std::set<std::string> before = FilesIn(folder.files);
  for (const Fault& fault : FaultsFor(wanted.size())) {
    folder.ClearLog();
    fault.install();
    SaveSetup();
    ResetFileHooks();
    ASSERT_EQ(Bytes(path), old) << fault.name;
    std::set<std::string> after = FilesIn(folder.files);
    ASSERT_EQ(after, before) << fault.name << ": a file was left behind";
    ASSERT_EQ(CurrentDir(), folder.game) << fault.name;
    ExpectLogged("Could not save Setup.ini", fault.cause, fault.name);
  }
  // The game goes on, and the next save works.
  SaveSetup();
  EXPECT_EQ(Bytes(path), wanted);
}

TEST_F(FaultInjection, ScoreFileKeepsTheOldListWhateverFails) {
  const std::string path = folder.game + "/scores.dat";
  Scores a, b;
  a.Score = 1520, a.Name = "Ann", a.Timestamp = 64620353109, a.GameMode = 1;
  b.Score = 340, b.Name = "Bo", b.Timestamp = 64620279600, b.Quit = 1, b.Best[30] = 1;
  const std::string old = ScoresText({a});
  WriteTestFile(path, old);
  LoadScores();  // a run that found a and then added b
  ScoreData().ScoreList.push_back(b);
  const std::string wanted = ScoresText({a, b});
  for (const Fault& fault : FaultsFor(wanted.size())) {
    folder.ClearLog();
    ::unlink((path + ".bak").c_str());
    const std::set<std::string> before = FilesIn(folder.game);
    Frame().messages.clear();
    ScoreData().shownFailure.clear();  // each fault as the run's first: a repeat is shown once
    fault.install();
    EXPECT_FALSE(SaveScores()) << fault.name;
    ResetFileHooks();
    // The player sees it at once, not only the log.
    ASSERT_EQ(Frame().messages.size(), 1u) << fault.name;
    EXPECT_EQ(Frame().messages.front().txt, "Could not save scores: " + fault.cause) << fault.name;
    ASSERT_EQ(Bytes(path), old) << fault.name;
    std::set<std::string> after = FilesIn(folder.game);
    after.erase("scores.dat.bak");  // the kept copy of the old list, not a temporary
    ASSERT_EQ(after, before) << fault.name << ": a file was left behind";
    ASSERT_EQ(ScoreData().ScoreList.size(), 2u) << fault.name << ": records lost from the game";
    ExpectLogged("Could not save scores.dat", fault.cause, fault.name);
  }
  EXPECT_TRUE(SaveScores());
  EXPECT_EQ(Bytes(path), wanted);
}

TEST_F(FaultInjection, AFailedScreenshotLeavesNothingAndSaysWhy) {
  OpenGraphics(96, 64, 0, 60);
  TakeScreenshot();  // an earlier shot, which must survive untouched
  const std::set<std::string> before = FilesIn(folder.files);
  std::string earlier;
  for (const std::string& name : before) {
    if (name.find("(Screenshot_") != std::string::npos) earlier = folder.files + "/" + name;
  }
  ASSERT_FALSE(earlier.empty());
  const std::string earlierBytes = Bytes(earlier);
  const Pixmap grab = GrabPixmap(0, 0, 96, 64);
  std::string png;
  ASSERT_TRUE(EncodePNG(grab, 9, png));
  FreePixmap(grab);
  for (const Fault& fault : FaultsFor(png.size())) {
    folder.ClearLog();
    fault.install();
    TakeScreenshot();
    ResetFileHooks();
    ASSERT_EQ(FilesIn(folder.files), before) << fault.name << ": a file was left behind";
    ASSERT_EQ(Bytes(earlier), earlierBytes) << fault.name;
    ASSERT_EQ(CurrentDir(), folder.game) << fault.name;
    ExpectLogged("Saved Screenshot 0", "", fault.name);
    ExpectLogged("Could not save", fault.cause, fault.name);
  }
  CloseGraphics();
}

// The real thing: a process killed at random moments while it saves the
// scores again and again, alternating two lists of different lengths. Every
// time, the file must load and hold one of the two lists whole.
TEST_F(FaultInjection, KillingTheGameMidSaveLeavesOneWholeList) {
  std::list<Scores> lists[2];
  for (int i = 0; i < 5; ++i) {
    Scores r;
    r.Score = 1000 * (i + 1);
    r.Name = "Player" + std::to_string(i);
    r.Timestamp = 64620353109 - 1000 * i;
    r.Best[i + 1] = i;
    lists[i % 2].push_back(r);
    lists[1].push_back(r);
  }
  const std::string texts[2] = {ScoresText(lists[0]), ScoresText(lists[1])};
  ASSERT_NE(texts[0], texts[1]);
  const std::string path = folder.game + "/scores.dat";
  ScoreData().ScoreList = lists[0];
  ASSERT_TRUE(SaveScores());

  // Kill moments spread from the fork to the end of the child's third save,
  // timed on this machine (a fork of a large process can take longer than a save).
  auto timeChild = [&](int saves) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      for (int n = 0; n < saves; ++n) {
        ScoreData().ScoreList = lists[n % 2];
        SaveScores();
      }
      ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
        .count();
  };
  long threeSaves = 0;
  for (int i = 0; i < 5; ++i) threeSaves = std::max<long>(threeSaves, timeChild(3));
  std::mt19937 random(20261212);
  std::uniform_int_distribution<long> moment(0, threeSaves);
  int seen[2] = {};
  for (int run = 0; run < 1000; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves until killed; gives up after a while in case the parent is gone.
      for (int n = 0; n < 200000; ++n) {
        ScoreData().ScoreList = lists[n % 2];
        SaveScores();
      }
      ::_exit(0);
    }
    ::usleep(useconds_t(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string bytes = Bytes(path);
    const int which = bytes == texts[0] ? 0 : bytes == texts[1] ? 1 : -1;
    ASSERT_NE(which, -1) << "run " << run << ": the file holds a mix:\n" << bytes;
    ++seen[which];
    ScoreData().ScoreList.clear();
    LoadScores();
    ASSERT_EQ(ScoresText(ScoreData().ScoreList), texts[which]) << "run " << run;
  }
  // Both lists turned up, so the kills did land in the middle of the saving.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

}  // namespace
