// The player's files in the trouble an ordinary player meets: a file that
// cannot be read, damaged lines, two or three copies of the game in one
// folder, a close at the name prompt, runs that are not the player's, a log
// folder that cannot be written; and in a hostile world: identical games at
// once, editors' encodings, things that are not files, locks that cannot be
// used, permissions, a setting changed back, a run without sound. Each starts
// from a real file and goes through the real save path or the real executable.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "engine/frame.h"
#include "engine/flow/main_flow.h"
#include "engine/options_file.h"
#include "engine/services/audio.h"
#include "engine/setup_file.h"
#include "scores/best_times.h"
#include "scores/score_file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/file_faults.h"
#include "tests/support/game_runs.h"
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

// A play that took every coin, ended at when, with a short track.
BestTime Play(int64_t when) {
  BestTime t;
  t.livesOption = 1;
  t.frames = 3;
  t.Timestamp = when;
  t.recording = {"0 slowrun 0", "2 press right 1"};
  t.track.assign(3, TrackStep{100, 200, 9, 1});
  return t;
}

// Options.ini lives in "Files/"; the game reads it from there.
void ReadOptionsFromFiles() {
  ChangeDir("..");
  ReadOptions(true);
  ChangeDir("241");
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
    BestTimes() = BestTimeState();
    Options() = OptionsState();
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
               files + "/Setup.ini' '" + files + "/Options.ini' '" + files + "/Debug.txt'")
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
// menu, the results passed, then the offered name erased, the name typed and
// confirmed.
std::string QuitPlays(const std::vector<std::string>& names) {
  std::string s;
  long at = 500;  // the title takes start controls well before this
  for (const std::string& name : names) {
    std::vector<std::pair<int, std::string>> events = {
        {0, "press Z"},      {5, "release Z"},      {100, "press Escape"}, {102, "release Escape"},
        {120, "press Down"}, {122, "release Down"}, {140, "press Space"},  {142, "release Space"},
        {150, "press Return"}, {152, "release Return"}};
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

std::list<Scores> ScoresIn(const std::string& dir) { return ParseScores(Bytes(dir + "/" + kRunScores)); }

// Temporary and lock files left in the folders.
std::vector<std::string> LeftOvers(const std::vector<std::string>& folders) {
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    const std::string cmd = "ls -d '" + folder + "'/*.tmp '" + folder + "'/*.lock 2>/dev/null";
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
      {"times.dat", folder.game + "/times.dat", BestTimesText({Play(1)}), [] { LoadBestTimes(); },
       [] {
         AddBestTime(Play(2));
         SaveBestTimes(kClosingLockWaitMs);  // as the closing does
         EXPECT_EQ(BestTimes().times.size(), 1u) << "the new time stays in memory";
       }},
      {"Options.ini", folder.files + "/Options.ini", "Music = Off\r\n", [] { ReadOptionsFromFiles(); },
       [] {
         SetOptionOn("Music", true);
         SaveOptions();
         SaveOptions();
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
    // The next game's save mends the file, and the backup is the file as it was found.
    AddScoreRecord(Record(50, "Next", 64620354000, 4));
    EXPECT_EQ(Bytes(kScoreBackup), damaged) << c.damage;
    EXPECT_EQ(ParseScores(Bytes(kScoreFile)).size(), 4u) << c.damage;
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
    WriteTestFile(dir + "/" + kRunScores, ScoresText(before));
    std::string commands = "(";
    std::vector<std::string> expected = {"Old1", "Old2"};
    for (int n = 0; n < copies; ++n) {
      const std::string a = "A" + std::to_string(n), b = "B" + std::to_string(n);
      WriteTestFile(dir + "/plays" + std::to_string(n) + ".txt", QuitPlays({a, b}));
      commands += GameCommand("--headless --input plays" + std::to_string(n) + ".txt --scores " + kRunScores +
                              " --frames 1400") + " & ";
      expected.push_back(a);
      expected.push_back(b);
    }
    ASSERT_EQ(RunIn(dir, commands + "wait)"), 0);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(ScoresIn(dir)), expected) << copies << " copies";
    EXPECT_EQ(LeftOvers({dir, dir + "/Files", dir + "/Files/241"}), std::vector<std::string>())
        << copies << " copies";
  }
}

TEST(PlayerFilesRun, ClosingAtTheNamePromptKeepsTheGame) {
  for (const std::string ending : {"730 close\n", "730 press LAlt\n731 press F4\n"}) {
    const std::string dir = GameCopy();
    std::string script = QuitPlays({"Zed"});
    script = script.substr(0, script.find("720 press Return")) + ending;
    WriteTestFile(dir + "/close.txt", script);
    ASSERT_EQ(RunIn(dir, GameCommand("--headless --input close.txt --scores " + kRunScores + " --frames 2000")), 0)
        << ending;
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

// --- the last corners: identical games, editors, special files, locks, permissions ---

namespace {

// The same game, finished in the same second by every copy.
const Scores kTwin = Record(700, "Player", 64620353109, 1);

bool HasLine(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  });
}

struct stat StatOf(const std::string& path) {
  struct stat st = {};
  ::lstat(path.c_str(), &st);
  return st;
}

// Tests run as root, whom permissions do not stop: the player is "nobody"
// then, and the current user otherwise.
const uid_t kPlayer = ::geteuid() == 0 ? 65534 : ::geteuid();
const gid_t kPlayerGroup = ::geteuid() == 0 ? 65534 : ::getegid();

void GiveToPlayer(const std::string& path, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), kPlayer, kPlayerGroup), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A folder the player reads but cannot make files in: root's, as a shared
// install's is, or the player's own without write permission when the tests
// are not root.
void ShutToPlayer(const std::string& dir) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0) << dir;
  } else {
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0) << dir;
  }
}

// Runs fn in a child process as the player; fn's answer (empty when all went
// well, else what did not) comes back through a pipe.
std::string AsPlayer(const std::function<std::string()>& fn) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string answer;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kPlayerGroup, kPlayerGroup, kPlayerGroup) != 0 ||
                             ::setresuid(kPlayer, kPlayer, kPlayer) != 0)) {
      answer = std::string("cannot become the player: ") + std::strerror(errno);
    } else {
      answer = fn();
    }
    if (::write(fds[1], answer.data(), answer.size()) < 0) _exit(2);
    _exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "the player's process failed";
}

// What a player's run does with the score file: one game added and named.
std::string PlayOneGame() {
  LoadScores();
  const Scores game = Record(42, "Player", 64620360000, 2);
  AddScoreRecord(game);
  RenameScoreRecord(game, "Bee");
  return "";
}

}  // namespace

TEST_F(PlayerFiles, IdenticalGamesFromCopiesAtOnceAllStay) {
  // Each copy loads the file, then each adds the very same game, then each
  // gives it the same name; the orders are those of copies ending at once.
  const struct {
    int copies;
    std::vector<int> adds, renames;
  } cases[] = {
      {2, {0, 1}, {0, 1}},
      {2, {0, 1}, {1, 0}},
      {3, {0, 1, 2}, {2, 0, 1}},
      {3, {2, 1, 0}, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    Reset();
    const std::string label = std::to_string(c.copies) + " copies";
    ASSERT_EQ(ChangeDir(MakeTempDir()), 1);
    WriteTestFile(kScoreFile, ScoresText({Record(10, "Old", 64620350000, 3)}));
    WriteTestFile(kTimesFile, BestTimesText({Play(64620350000)}));
    std::vector<std::pair<ScoreState, BestTimeState>> copies(size_t(c.copies));
    for (auto& copy : copies) {
      ScoreData() = ScoreState();
      LoadScores();
      LoadBestTimes();
      copy = {ScoreData(), BestTimes()};
    }
    auto as = [&](int n, const std::function<void()>& act) {
      std::tie(ScoreData(), BestTimes()) = copies[size_t(n)];
      act();
      copies[size_t(n)] = {ScoreData(), BestTimes()};
    };
    // The time is kept first, then the record, as at the end of a play.
    for (int n : c.adds) as(n, [] {
      AddBestTime(Play(kTwin.Timestamp));
      AddScoreRecord(kTwin);
    });
    // The one player types the same name in every copy.
    for (int n : c.renames) as(n, [] { RenameScoreRecord(kTwin, "Ann"); });
    std::vector<std::string> expected(size_t(c.copies), "Ann");
    expected.push_back("Old");
    EXPECT_EQ(Names(ParseScores(Bytes(kScoreFile))), expected) << label;
    std::vector<int64_t> times;
    for (const BestTime& t : ParseBestTimes(Bytes(kTimesFile))) times.push_back(t.Timestamp);
    std::vector<int64_t> expectedTimes(size_t(c.copies), kTwin.Timestamp);
    expectedTimes.insert(expectedTimes.begin(), 64620350000);
    EXPECT_EQ(times, expectedTimes) << label;
    // The closings' saves add no second copy of a time already kept.
    for (auto& copy : copies) {
      std::tie(ScoreData(), BestTimes()) = copy;
      EXPECT_TRUE(SaveBestTimes(kClosingLockWaitMs)) << label;
    }
    EXPECT_EQ(ParseBestTimes(Bytes(kTimesFile)).size(), size_t(c.copies) + 1) << label;
  }
}

TEST_F(PlayerFiles, EditorsEncodingsReadOrAreLeftAlone) {
  GameFolderFixture folder;
  const std::list<Scores> three = {Record(120, "Ann", 64620353109, 1), Record(80, "Bo", 64620353000, 2),
                                   Record(60, "Cy", 64620352000, 3)};
  std::string crOnly = ScoresText(three);
  std::erase(crOnly, '\n');
  std::string utf16 = "\xFF\xFE";
  for (char ch : ScoresText(three)) utf16 += std::string{ch, '\0'};
  const struct {
    std::string name, bytes, unreadable;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" + ScoresText(three), ""},
      {"CR only", crOnly, ""},
      {"UTF-16", utf16, "UTF-16 text"},
  };
  for (const auto& c : cases) {
    Reset();
    folder.ClearLog();
    ::unlink(kScoreBackup.c_str());
    WriteTestFile(kScoreFile, c.bytes);
    LoadScores();
    EXPECT_TRUE(SaveScores() || !c.unreadable.empty()) << c.name;
    EXPECT_EQ(Bytes(kScoreFile), c.bytes) << c.name << ": a run that changed nothing wrote";
    EXPECT_EQ(FileType(kScoreBackup), 0) << c.name;
    AddScoreRecord(Record(5, "New", 64620354000, 4));
    if (c.unreadable.empty()) {
      const std::list<Scores> saved = ParseScores(Bytes(kScoreFile));
      ASSERT_EQ(saved.size(), 4u) << c.name;
      EXPECT_EQ(std::next(saved.begin())->Score, 120) << c.name;
      EXPECT_EQ(std::next(saved.begin())->Quit, 0) << c.name;
      EXPECT_EQ(Bytes(kScoreBackup), c.bytes) << c.name;
    } else {
      ShowUnreadableFiles();
      SaveScores();
      EXPECT_EQ(Bytes(kScoreFile), c.bytes) << c.name;
      EXPECT_EQ(FileType(kScoreBackup), 0) << c.name;
      EXPECT_TRUE(HasLine(folder.LogLines(), "Could not read scores.dat : " + c.unreadable)) << c.name;
      EXPECT_EQ(MessagesContaining("Could not read scores.dat"), 1) << c.name;
    }
  }
  // Setup.ini is read the same way.
  const std::string setup = "[Graphics]\rWidth=1024\rHeight=768\r";
  WriteTestFile(folder.files + "/Setup.ini", setup);
  Reset();
  ChangeDir("..");
  ReadSetup(AudioDrivers());
  ChangeDir("241");
  EXPECT_EQ(::Setup().settings[kSetWidth], 1024);
  EXPECT_EQ(::Setup().settings[kSetHeight], 768);
}

TEST_F(PlayerFiles, OnlyRegularFilesAreReadOrReplaced) {
  GameFolderFixture folder;
  const struct {
    std::string kind;
    std::function<int(const std::string& path, const std::string& dir)> make;
  } kinds[] = {
      {"FIFO", [](const std::string& path, const std::string&) { return ::mkfifo(path.c_str(), 0644); }},
      // A node of its own, never the system's: a fault would replace this one.
      {"link to an endless device",
       [](const std::string& path, const std::string& dir) {
         const std::string zero = dir + "/zero";
         return ::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0
                    ? -1
                    : ::symlink(zero.c_str(), path.c_str());
       }},
      {"device node",
       [](const std::string& path, const std::string&) {
         return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3));
       }},
      {"link loop", [](const std::string& path, const std::string&) { return ::symlink(path.c_str(), path.c_str()); }},
  };
  const struct {
    std::string name, path;
    std::function<void()> run;
  } files[] = {
      {"scores.dat", folder.game + "/scores.dat",
       [] {
         LoadScores();
         AddScoreRecord(NewScoreRecord(99, 1, 0));
       }},
      {"Setup.ini", folder.files + "/Setup.ini",
       [] {
         ChangeDir("..");
         ReadSetup(AudioDrivers());
         ChangeDir("241");
         ::Setup().settings[kSetMasterVolume] = 10;
         SaveSetup();
       }},
      {"times.dat", folder.game + "/times.dat",
       [] {
         LoadBestTimes();
         AddBestTime(Play(1));
       }},
      {"Options.ini", folder.files + "/Options.ini",
       [] {
         ReadOptionsFromFiles();
         SetOptionOn("Music", true);
         SaveOptions();
       }},
  };
  for (const auto& f : files) {
    for (const auto& k : kinds) {
      Reset();
      folder.ClearLog();
      const std::string label = f.name + " as a " + k.kind;
      const std::string dir = MakeTempDir();
      if (k.make(f.path, dir) != 0) {
        std::printf("[  SKIPPED ] %s: cannot make it here (%s)\n", label.c_str(), std::strerror(errno));
        continue;
      }
      const struct stat before = StatOf(f.path);
      f.run();  // must come back: nothing waits for a writer or reads for ever
      const struct stat after = StatOf(f.path);
      EXPECT_EQ(after.st_mode, before.st_mode) << label;
      EXPECT_EQ(after.st_ino, before.st_ino) << label << ": replaced";
      EXPECT_EQ(after.st_rdev, before.st_rdev) << label;
      EXPECT_TRUE(HasLine(folder.LogLines(), "Could not read " + f.name)) << label;
      EXPECT_EQ(LeftOvers({folder.files, folder.game, dir}), std::vector<std::string>()) << label;
      ::unlink(f.path.c_str());
    }
  }
}

TEST_F(PlayerFiles, FilesKeepTheirModeAndOwner) {
  GameFolderFixture folder;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  // Root plays in the player's folder: the files stay the player's and private.
  ASSERT_EQ(::chmod(folder.root.c_str(), 0755), 0);
  WriteTestFile("scores.dat", ScoresText({Record(10, "Old", 64620350000, 3)}));
  WriteTestFile(folder.files + "/Setup.ini", "Master = 80\r\n");
  WriteTestFile("times.dat", BestTimesText({Play(1)}));
  WriteTestFile(folder.files + "/Options.ini", "Music = Off\r\n");
  for (const std::string& path : {folder.game + "/scores.dat", folder.files + "/Setup.ini", folder.game + "/times.dat",
                                  folder.files + "/Options.ini"})
    GiveToPlayer(path, 0640);
  PlayOneGame();
  LoadBestTimes();
  AddBestTime(Play(2));
  ChangeDir("..");
  ReadSetup(AudioDrivers());
  ReadOptions(true);
  ChangeDir("241");
  ::Setup().settings[kSetMasterVolume] = 30;
  SaveSetup();
  SetOptionOn("Music", true);
  SaveOptions();
  for (const std::string& path : {folder.game + "/scores.dat", folder.game + "/scores.dat.bak",
                                  folder.files + "/Setup.ini", folder.game + "/times.dat",
                                  folder.files + "/Options.ini"}) {
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << path;
    EXPECT_EQ(st.st_uid, kPlayer) << path;
    EXPECT_EQ(st.st_gid, kPlayerGroup) << path;
  }
  EXPECT_EQ(ParseScores(Bytes("scores.dat")).size(), 2u);
  EXPECT_EQ(ParseBestTimes(Bytes("times.dat")).size(), 2u);
  EXPECT_NE(Bytes(folder.files + "/Options.ini").find("Music = On\r\n"), std::string::npos);
}

TEST_F(PlayerFiles, APlayerSavesWhateverTheFolderAndLockAllow) {
  GameFolderFixture folder;
  ASSERT_EQ(::chmod(folder.root.c_str(), 0755), 0);
  // Each file: its folder, what it holds, and a player's run that saves it
  // twice (a game and its name, two plays, two options) and answers what went
  // wrong ("" for nothing); has says whether the run's changes are in bytes.
  const struct {
    std::string name, dir, old;
    bool locked;  // saved under a lock shared with other copies
    std::function<std::string()> run;
    std::function<bool(const std::string& bytes)> has;
  } files[] = {
      {"scores.dat", folder.game, ScoresText({Record(10, "Old", 64620350000, 3)}), true,
       [] {
         PlayOneGame();
         const std::list<Scores>& kept = ScoreData().ScoreList;
         const bool game = std::any_of(kept.begin(), kept.end(), [](const Scores& r) { return r.Name == "Bee"; });
         return std::string(game ? "" : "the run lost its game");
       },
       [](const std::string& bytes) { return Names(ParseScores(bytes)) == std::vector<std::string>{"Bee", "Old"}; }},
      {"times.dat", folder.game, BestTimesText({Play(1)}), true,
       [] {
         LoadBestTimes();
         AddBestTime(Play(2));
         AddBestTime(Play(3));
         const std::list<BestTime>& kept = BestTimes().times;
         const long plays = std::count_if(kept.begin(), kept.end(), [](const BestTime& t) { return t.Timestamp > 1; });
         return plays == 2 ? "" : "the run keeps " + std::to_string(plays) + " of its 2 plays";
       },
       [](const std::string& bytes) {
         std::vector<int64_t> when;
         for (const BestTime& t : ParseBestTimes(bytes)) when.push_back(t.Timestamp);
         return when == std::vector<int64_t>{1, 2, 3};
       }},
      {"Options.ini", folder.files, "; mine\r\nMusic = Off\r\n", false,
       [] {
         ReadOptionsFromFiles();
         SetOptionOn("Music", true);
         SaveOptions();
         SetOptionOn("Ghost", false);
         SaveOptions();
         return std::string(OptionOn("Music") ? "" : "the run forgets its choice");
       },
       [](const std::string& bytes) {
         return bytes.find("Music = On\r\n") != std::string::npos && bytes.find("Ghost = Off\r\n") != std::string::npos;
       }},
  };
  // Each case: the folder as the player finds it, and what the player's run must leave.
  const struct {
    std::string name;
    std::function<void(const std::string& path, const std::string& dir)> prepare;
    bool saved;              // the file takes the run's changes; else it stays byte for byte
    std::string logged;      // a line of the log ("" for none)
    std::string lockLogged;  // a line of the log for a file saved under a lock
    bool lockOnly = false;   // the case is about the lock file
    bool asRoot = false;     // the case needs a second user
    std::function<void(const std::string& old)> fault = nullptr;  // set up in the player's run, given the file's bytes
  } cases[] = {
      {"a private file keeps its mode", [](const std::string& path, const std::string&) { GiveToPlayer(path, 0600); },
       true, "", ""},
      {"a file the group reads keeps its mode",
       [](const std::string& path, const std::string&) { GiveToPlayer(path, 0640); }, true, "", ""},
      {"a read-only file is left alone", [](const std::string& path, const std::string&) { GiveToPlayer(path, 0444); },
       false, "read-only", ""},
      {"another user's file in their folder is left alone",
       [](const std::string& path, const std::string& dir) {
         ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
         ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
       },
       false, "read-only", "", false, true},
      {"a shared folder: the file is rewritten in place",
       [](const std::string& path, const std::string& dir) {
         ShutToPlayer(dir);
         GiveToPlayer(path, 0644);
       },
       true, "", "locking the folder"},
      {"a shared folder without the file: none is made",
       [](const std::string& path, const std::string& dir) {
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ShutToPlayer(dir);
       },
       false, "cannot create", "locking the folder"},
      {"a shared folder whose disk fills up: the file stays whole",
       [](const std::string& path, const std::string& dir) {
         ShutToPlayer(dir);
         GiveToPlayer(path, 0644);
       },
       false, std::strerror(ENOSPC), "locking the folder", false, false,
       [](const std::string& old) { FailWritesAfter(long(old.size()) + 8, ENOSPC); }},
      {"a shared folder whose disk cannot sync: the file stays whole",
       [](const std::string& path, const std::string& dir) {
         ShutToPlayer(dir);
         GiveToPlayer(path, 0644);
       },
       false, std::strerror(EIO), "locking the folder", false, false,
       [](const std::string&) {
         GetFileHooks().fsync = [](int) {
           errno = EIO;
           return -1;
         };
       }},
      {"a folder named as the lock",
       [](const std::string& path, const std::string&) { ASSERT_EQ(::mkdir((path + ".lock").c_str(), 0755), 0); },
       true, "", "Cannot use", true},
      {"a lock file with mode 000",
       [](const std::string& path, const std::string&) {
         WriteTestFile(path + ".lock", "");
         GiveToPlayer(path + ".lock", 0);
       },
       true, "", "Cannot use", true},
      {"another user's stale lock",
       [](const std::string& path, const std::string&) {
         WriteTestFile(path + ".lock", "");
         ASSERT_EQ(::chmod((path + ".lock").c_str(), 0600), 0);
       },
       true, "", "Cannot use", true, true},
  };
  for (const auto& f : files) {
    const std::string path = f.dir + "/" + f.name, lock = path + ".lock";
    for (const auto& c : cases) {
      const std::string label = f.name + ", " + c.name;
      if (c.lockOnly && !f.locked) continue;
      if (c.asRoot && ::geteuid() != 0) {
        std::printf("[  SKIPPED ] %s: needs root to make a second user's files\n", label.c_str());
        continue;
      }
      Reset();
      folder.ClearLog();
      std::system(("rm -rf '" + path + "'*").c_str());
      GiveToPlayer(f.dir, 0755);
      WriteTestFile(path, f.old);
      GiveToPlayer(path, 0644);
      c.prepare(path, f.dir);
      const struct stat before = StatOf(path);
      const std::string bytesBefore = Bytes(path);
      const std::string answer = AsPlayer([&] {
        if (c.fault) c.fault(f.old);
        const std::string wrong = f.run();
        if (!wrong.empty()) return wrong;
        // Tried again at every save of the run: a failure is shown once.
        const int shown = MessagesContaining("Could not save");
        if (shown != (c.saved ? 0 : 1)) return "the failure is shown " + std::to_string(shown) + " times";
        return std::string();
      });
      EXPECT_EQ(answer, "") << label;
      if (c.saved) {
        EXPECT_TRUE(f.has(Bytes(path))) << label << ":\n" << Bytes(path);
      } else {
        EXPECT_EQ(Bytes(path), bytesBefore) << label;
        EXPECT_EQ(FileType(path), before.st_mode ? 1 : 0) << label;
      }
      const struct stat after = StatOf(path);
      EXPECT_EQ(after.st_mode, before.st_mode) << label;
      EXPECT_EQ(after.st_uid, before.st_uid) << label;
      EXPECT_EQ(after.st_gid, before.st_gid) << label;
      for (const std::string& line : {c.logged, f.locked ? c.lockLogged : ""}) {
        if (!line.empty()) {
          EXPECT_TRUE(HasLine(folder.LogLines(), line)) << label << ": no log line with " << line;
        }
      }
      // Nothing left but an unusable lock that was there before.
      EXPECT_EQ(LeftOvers({f.dir}).size(), FileType(lock) != 0 ? 1u : 0u) << label;
      GiveToPlayer(f.dir, 0755);
    }
    std::system(("rm -rf '" + path + "'*").c_str());
  }
}

TEST_F(PlayerFiles, AnotherCopysLockCostsNoRecord) {
  GameFolderFixture folder;
  LoadScores();
  const int held = ::open("scores.dat.lock", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const Scores game = Record(42, "Player", 64620360000, 2);
  AddScoreRecord(game);  // comes back at once: the other copy is still saving
  EXPECT_EQ(FileType(kScoreFile), 0);
  EXPECT_EQ(ScoreData().ScoreList.size(), 1u);
  ::close(held);
  RenameScoreRecord(game, "Bee");
  EXPECT_EQ(Names(ParseScores(Bytes(kScoreFile))), std::vector<std::string>{"Bee"});
}

TEST_F(PlayerFiles, ASettingChangedBackIsSaved) {
  GameFolderFixture folder;
  const std::string path = folder.files + "/Setup.ini";
  WriteTestFile(path, "; mine\r\nWidth=800\r\nHeight=600\r\nMaster = 50\r\n");
  auto readAgain = [] {
    ChangeDir("..");
    ReadSetup(AudioDrivers());
    ChangeDir("241");
  };
  readAgain();
  int* s = ::Setup().settings;
  s[kSetWidth] = 1024, s[kSetHeight] = 768, s[kSetMasterVolume] = 90;
  SaveSetup();
  s[kSetWidth] = 800, s[kSetHeight] = 600, s[kSetMasterVolume] = 50;
  SaveSetup();
  SetDefaultSettings();
  s[kSetMasterVolume] = 0;
  readAgain();
  EXPECT_EQ(s[kSetWidth], 800);
  EXPECT_EQ(s[kSetHeight], 600);
  EXPECT_EQ(s[kSetMasterVolume], 50);
}

TEST(PlayerFilesRun, AHeadlessFirstRunLeavesTheNextOneItsSound) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "a run with sound needs a display (scripts/run_tests.sh gives one)";
  const std::string dir = GameCopy();
  ASSERT_EQ(RunIn(dir, GameCommand("--headless --frames 100")), 0);
  // SDL's disk driver stands for a sound device: what it plays goes to a file.
  ASSERT_EQ(RunIn(dir, GameCommand("--tune space --frames 200",
                                   "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + dir + "/sound.raw' "
                                   "ZANKU_OPENAL_LIBRARY=libzanku-no-openal.so.1")),
            0);
  const std::string sound = Bytes(dir + "/sound.raw");
  EXPECT_NE(sound.find_first_not_of('\0'), std::string::npos)
      << sound.size() << " bytes of silence\n" << Bytes(dir + "/Files/Setup.ini") << Bytes(dir + "/Files/Debug.txt");
  EXPECT_NE(Bytes(dir + "/Files/Debug.txt").find("\tAudio Driver : FreeAudio\r\n"), std::string::npos);
}
