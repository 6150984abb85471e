// The player's files in the trouble an ordinary player meets: a file that
// cannot be read, damaged lines, two or three copies of the game in one
// folder, a close at the name prompt, runs that are not the player's, a log
// folder that cannot be written. Each starts from a real file and goes
// through the real save path or the real executable.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <set>

#include "engine/frame.h"
#include "engine/flow/main_flow.h"
#include "engine/services/audio.h"
#include "engine/setup_file.h"
#include "scores/score_file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/headless.h"
#include "build_paths.h"

namespace {

std::string Bytes(const std::string& path) {
  std::string bytes;
  ReadAllBytes(path, bytes);
  return bytes;
}

Scores Record(int64_t score, const std::string& name, int64_t timestamp, int slot) {
  Scores r;
  r.Score = score;
  r.Name = name;
  r.Timestamp = timestamp;
  r.GameMode = 1;
  r.Best[slot] = 7;
  return r;
}

std::vector<std::string> Names(const std::list<Scores>& list) {
  std::vector<std::string> names;
  for (const Scores& r : list) names.push_back(r.Name);
  std::sort(names.begin(), names.end());
  return names;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return int(std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

int MessagesContaining(const std::string& text) {
  const std::list<ment>& messages = Frame().messages;
  return int(std::count_if(messages.begin(), messages.end(),
                           [&](const ment& m) { return m.txt.find(text) != std::string::npos; }));
}

// In-process tests start from clean module state and leave it clean.
class PlayerFiles : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    UseHeadlessPlatform();
    ResetFileHooks();
    ScoreData() = ScoreState();
    ::Setup() = SetupState();
    SetDefaultSettings();
    Frame().messages.clear();
  }
};

// --- the real executable ---

// A game folder with the repository's data and none of the player's files.
std::string GameCopy() {
  const std::string dir = MakeTempDir();
  const std::string files = dir + "/Files";
  std::system(("cp -r '" + SourceDir() + "/Files' '" + dir + "/' && rm -f '" + files + "/241/scores.dat'* '" +
               files + "/Setup.ini' '" + files + "/Debug.txt'")
                  .c_str());
  return dir;
}

// The command line of a run of the game with these arguments, after the
// given environment settings.
std::string GameCommand(const std::string& args, const std::string& env = "") {
  return env + " timeout 120 '" ZANKU_BINARY_DIR "/zanku' " + args + " > /dev/null";
}
// Runs shell commands in dir; the exit code.
int RunIn(const std::string& dir, const std::string& commands) {
  const int status = std::system(("cd '" + dir + "' && " + commands).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One play per name: started from the title, ended with Quit in the pause
// menu, then the offered name erased, the name typed and confirmed.
std::string QuitPlays(const std::vector<std::string>& names) {
  std::string s;
  long at = 500;  // the title takes start controls well before this
  for (const std::string& name : names) {
    std::vector<std::pair<int, std::string>> events = {
        {0, "press Z"},      {5, "release Z"},      {100, "press Escape"}, {102, "release Escape"},
        {120, "press Down"}, {122, "release Down"}, {140, "press Space"},  {142, "release Space"}};
    for (int k = 0; k < 16; ++k) {
      events.push_back({160 + 2 * k, "press Backspace"});
      events.push_back({161 + 2 * k, "release Backspace"});
    }
    events.insert(events.end(), {{200, "type " + name}, {220, "press Return"}, {222, "release Return"}});
    for (const auto& [dt, event] : events) s += std::to_string(at + dt) + " " + event + "\n";
    at += 400;
  }
  return s;
}

std::list<Scores> ScoresIn(const std::string& dir) {
  return ParseScores(Bytes(dir + "/Files/241/scores.dat"));
}

// Temporary and lock files left in the folders.
std::vector<std::string> LeftOvers(const std::vector<std::string>& folders) {
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    const std::string cmd = "ls '" + folder + "'/*.tmp '" + folder + "'/*.lock 2>/dev/null";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char line[4096];
      while (fgets(line, sizeof line, p)) found.push_back(line);
      pclose(p);
    }
  }
  return found;
}

}  // namespace

TEST_F(PlayerFiles, AFileThatCannotBeReadIsNeverReplaced) {
  GameFolderFixture folder;
  const std::string scores = ScoresText({Record(1520, "Ann", 64620353109, 1)});
  const std::string setup = "[Graphics]\r\nWidth=1024\r\nHeight=768\r\n";
  const struct {
    std::string name, path, bytes;
    std::function<void()> load, change;
  } cases[] = {
      {"scores.dat", folder.game + "/scores.dat", scores, [] { LoadScores(); },
       [] {
         AddScoreRecord(NewScoreRecord(99, 1, 0));
         SaveScores();  // as the closing does
         EXPECT_EQ(ScoreData().ScoreList.size(), 1u) << "the new game stays in memory";
       }},
      {"Setup.ini", folder.files + "/Setup.ini", setup,
       [] {
         ChangeDir("..");
         ReadSetup(AudioDrivers());
         ChangeDir("241");
       },
       [] {
         ::Setup().settings[kSetMasterVolume] = 10;
         SaveSetup();
         SaveSetup();
       }},
  };
  for (const auto& c : cases) {
    Reset();
    folder.ClearLog();
    WriteTestFile(c.path, c.bytes);
    GetFileHooks().read = [](int, char*, long) -> long {
      errno = EIO;
      return -1;
    };
    c.load();
    ResetFileHooks();
    ShowUnreadableFiles();
    c.change();
    EXPECT_EQ(Bytes(c.path), c.bytes) << c.name;
    EXPECT_EQ(CountContaining(folder.LogLines(), "Could not read " + c.name + " : Input/output error"), 1)
        << c.name;
    EXPECT_EQ(MessagesContaining("Could not read " + c.name), 1) << c.name;
  }
}

TEST_F(PlayerFiles, ADamagedLineCostsAtMostItsRecord) {
  const Scores first = Record(300, "First", 64620353109, 1);
  const Scores middle = Record(200, "Middle", 64620353000, 2);
  const Scores last = Record(100, "Last", 64620352000, 3);
  const std::string one = ScoresText({first}), three = ScoresText({last});
  const std::string middleText = ScoresText({middle});
  const std::string recordLine = middleText.substr(0, middleText.find("\r\n") + 2);
  const std::string slotLine = middleText.substr(recordLine.size());
  const struct {
    std::string damage, middle;
    bool slotsKept;
  } cases[] = {
      {"a blank line", recordLine + "\r\n" + slotLine, true},
      {"a deleted line", recordLine, false},
      {"a comment line", recordLine + "; typed in by hand\r\n" + slotLine, true},
  };
  const std::string home = CurrentDir();
  for (const auto& c : cases) {
    Reset();
    ASSERT_EQ(ChangeDir(MakeTempDir()), 1);
    const std::string damaged = one + c.middle + three;
    WriteTestFile(kScoreFile, damaged);
    LoadScores();
    const std::list<Scores>& list = ScoreData().ScoreList;
    ASSERT_EQ(list.size(), 3u) << c.damage;
    EXPECT_EQ(ScoresText({list.front()}), one) << c.damage;
    EXPECT_EQ(ScoresText({list.back()}), three) << c.damage;
    const Scores& kept = *std::next(list.begin());
    EXPECT_EQ(kept.Name, "Middle") << c.damage;
    EXPECT_EQ(kept.Best[2], c.slotsKept ? 7 : 0) << c.damage;
    // The save mends the file, and the backup is the file as it was found.
    ASSERT_TRUE(SaveScores()) << c.damage;
    EXPECT_EQ(Bytes(kScoreBackup), damaged) << c.damage;
    EXPECT_EQ(ParseScores(Bytes(kScoreFile)).size(), 3u) << c.damage;
  }
  ChangeDir(home);
}

TEST_F(PlayerFiles, SymlinkedFilesStayLinksAndAMissingDriverKeepsItsName) {
  GameFolderFixture folder;
  const std::string elsewhere = MakeTempDir();
  const std::string handWritten =
      "; my settings\r\n[Audio]\r\nMaster = 80\r\nAudioDriver = OpenAL Soundblaster\r\n";
  WriteTestFile(elsewhere + "/Setup.ini", handWritten);
  WriteTestFile(elsewhere + "/scores.dat", ScoresText({Record(5, "Ann", 64620353109, 1)}));
  ASSERT_EQ(::symlink((elsewhere + "/Setup.ini").c_str(), (folder.files + "/Setup.ini").c_str()), 0);
  ASSERT_EQ(::symlink((elsewhere + "/scores.dat").c_str(), (folder.game + "/scores.dat").c_str()), 0);

  ChangeDir("..");
  ReadSetup(AudioDrivers());  // headless: only the silent driver is here
  ChangeDir("241");
  SaveSetup();
  EXPECT_EQ(Bytes(elsewhere + "/Setup.ini"), handWritten) << "nothing changed, nothing written";
  ::Setup().settings[kSetMasterVolume] = 30;
  SaveSetup();
  LoadScores();
  AddScoreRecord(NewScoreRecord(7, 1, 0));

  struct stat st;
  for (const std::string& link : {folder.files + "/Setup.ini", folder.game + "/scores.dat"}) {
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " is no longer a link";
  }
  const std::string saved = Bytes(elsewhere + "/Setup.ini");
  EXPECT_NE(saved.find("Master = 30\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("AudioDriver = OpenAL Soundblaster\r\n"), std::string::npos) << saved;
  EXPECT_EQ(ParseScores(Bytes(elsewhere + "/scores.dat")).size(), 2u);
  EXPECT_EQ(LeftOvers({folder.files, folder.game, elsewhere}), std::vector<std::string>());
}

TEST(PlayerFilesRun, CopiesPlayingAtOnceInOneFolderKeepEveryGame) {
  for (int copies : {2, 3}) {
    const std::string dir = GameCopy();
    const std::list<Scores> before = {Record(10, "Old1", 64620353109, 1), Record(20, "Old2", 64620350000, 2)};
    WriteTestFile(dir + "/Files/241/scores.dat", ScoresText(before));
    std::string commands = "(";
    std::vector<std::string> expected = {"Old1", "Old2"};
    for (int n = 0; n < copies; ++n) {
      const std::string a = "A" + std::to_string(n), b = "B" + std::to_string(n);
      WriteTestFile(dir + "/plays" + std::to_string(n) + ".txt", QuitPlays({a, b}));
      commands += GameCommand("--headless --input plays" + std::to_string(n) + ".txt --frames 1400") + " & ";
      expected.push_back(a);
      expected.push_back(b);
    }
    ASSERT_EQ(RunIn(dir, commands + "wait)"), 0);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(ScoresIn(dir)), expected) << copies << " copies";
    EXPECT_EQ(LeftOvers({dir + "/Files", dir + "/Files/241"}), std::vector<std::string>())
        << copies << " copies";
  }
}

TEST(PlayerFilesRun, ClosingAtTheNamePromptKeepsTheGame) {
  for (const std::string ending : {"730 close\n", "730 press LAlt\n731 press F4\n"}) {
    const std::string dir = GameCopy();
    std::string script = QuitPlays({"Zed"});
    script = script.substr(0, script.find("720 press Return")) + ending;
    WriteTestFile(dir + "/close.txt", script);
    ASSERT_EQ(RunIn(dir, GameCommand("--headless --input close.txt --frames 2000")), 0) << ending;
    const std::list<Scores> saved = ScoresIn(dir);
    ASSERT_EQ(saved.size(), 1u) << ending;
    EXPECT_EQ(saved.front().Name, "Player") << ending << ": the name before the prompt";
    EXPECT_EQ(saved.front().Quit, 1) << ending;
  }
}

TEST(PlayerFilesRun, RunsThatAreNotThePlayersLeaveSetupAsItWas) {
  // ESS=1: a run on the real clock may find the machine slow and say so.
  const std::string audio =
      "ESS=1\r\n\r\n[Audio]\r\nMaster = 80\r\nSound = 40\r\nMusic = 0\r\nAudioDriver = FreeAudio\r\n"
      "; kept by hand\r\n[Controls]\r\nKey=10,65\r\nKey=11,83\r\n";
  const struct {
    std::string name, setup, command;
  } cases[] = {
      // A virtual display has every mode, full screen included.
      {"headless", "[Graphics]\r\nFullscreen = True\r\nWidth=1440\r\nHeight=1080\r\n" + audio,
       GameCommand("--headless --frames 200")},
      {"no audio device", "[Graphics]\r\nFullscreen = False\r\nWidth=800\r\nHeight=600\r\n" + audio,
       GameCommand("--frames 200", "SDL_AUDIODRIVER=none ZANKU_OPENAL_LIBRARY=libzanku-no-openal.so.1")},
  };
  for (const auto& c : cases) {
    const std::string dir = GameCopy();
    WriteTestFile(dir + "/Files/Setup.ini", c.setup);
    ASSERT_EQ(RunIn(dir, c.command), 0) << c.name;
    EXPECT_EQ(Bytes(dir + "/Files/Setup.ini"), c.setup) << c.name;
  }
}

TEST(PlayerFilesRun, TheLogGoesToStandardErrorWhenDebugTxtCannotBeWritten) {
  const std::string dir = GameCopy();
  ASSERT_EQ(::mkdir((dir + "/Files/Debug.txt").c_str(), 0755), 0);  // no file can be made there
  ASSERT_EQ(RunIn(dir, GameCommand("--headless --frames 600") + " 2> err.txt"), 0);
  const std::string err = Bytes(dir + "/err.txt");
  EXPECT_NE(err.find("Could not write Debug.txt"), std::string::npos) << err;
  EXPECT_NE(err.find("Grabbing Previous Scores\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Finished Loading\n"), std::string::npos) << err;
}
