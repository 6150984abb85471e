/*
 * Checks Setup.ini reading and writing through the global ::Setup() state: what each line changes
 * in the settings and key-binding tables, that garbage leaves other lines working, the default
 * audio driver choice, the exact written layout and its round trip, and a save that fails partway.
 * Reading tests start from SetDefaultSettings so results compare against the defaults.
 */
#include "engine/setup_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "engine/services/files.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/file_faults.h"

namespace {

// Passed when writing, which lists each driver as a commented-out alternative, and when reading
// back.
const std::vector<std::string> kDrivers = {"FreeAudio", "DirectSound", "OpenAL Default"};

// One changed slot: 's' for settings, 'k' for key bindings.
struct Change {
  char table;
  int slot;
  int value;
};

struct LineCase {
  std::string text;
  std::vector<Change> changes;
  std::string log;  // lines logged, joined by '|'
};

// A separator goes only between lines, so no lines give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "|") + l;
  return out;
}

// What reading text changes, compared with the defaults.
std::vector<Change> ChangesAfterReading(const std::string& text) {
  SetDefaultSettings();
  // Because changes are found against this snapshot, a line setting a slot to its default, such as
  // Fullscreen = False, shows no change.
  SetupState before = ::Setup();
  ReadSetupText(text, {});
  std::vector<Change> out;
  // Settings come before key bindings, each in ascending slot, which is the order expected lists
  // must follow.
  for (int i = 0; i < 100; ++i) {
    if (::Setup().settings[i] != before.settings[i]) out.push_back({'s', i, ::Setup().settings[i]});
  }
  for (int i = 0; i < 101; ++i) {
    if (::Setup().keyBindings[i] != before.keyBindings[i]) out.push_back({'k', i, ::Setup().keyBindings[i]});
  }
  return out;
}

// Each change becomes text such as "s5=1280 ", so a failure message shows both whole lists.
std::string Describe(const std::vector<Change>& changes) {
  std::string out;
  for (const Change& c : changes) {
    out += std::string(1, c.table) + std::to_string(c.slot) + "=" + std::to_string(c.value) + " ";
  }
  return out;
}

}  // namespace

TEST(SetupFile, EachLineActsAsTheRulesSay) {
  // Numbers read as positive: 4294968320 is 2^32 + 1024 and reads as 1024, and -2147483648, having
  // no positive int, reads as INT_MAX. A Key index is made positive too, so -10 binds slot 10,
  // while 100 changes nothing. Any ESS line, even ESS=0, sets slot 7 to 1.
  const std::vector<LineCase> cases = {
      {"fullscreen=on", {{'s', 1, 1}}, "\tSetting to Fullscreen"},
      {"  FullScreen  =  TRUE  ", {{'s', 1, 1}}, "\tSetting to Fullscreen"},
      {"Fullscreen = yes", {}, ""},
      {"Fullscreen = False", {}, ""},
      {"GFX Engine = DX9", {{'s', 3, 1}}, "\tDirectX 9 Mode"},
      {"gfxengine=dx7", {{'s', 3, 2}}, "\tDirectX 7 Mode"},
      {"GFX Engine = OpenGL", {}, ""},
      {"Width=1024", {{'s', 5, 1024}}, ""},
      {"height = -720", {{'s', 6, 720}}, ""},
      {"Width=wide", {{'s', 5, 0}}, ""},
      {"Width=4294968320", {{'s', 5, 1024}}, ""},          // beyond 32 bits: wraps
      {"Width=-2147483648", {{'s', 5, INT_MAX}}, ""},      // no positive counterpart
      {"ESS=0", {{'s', 7, 1}}, "\tAssuming Emergency Slow System values."},
      {"ESS", {{'s', 7, 1}}, "\tAssuming Emergency Slow System values."},
      {"Key=0,65", {{'k', 0, 65}}, ""},
      {"Key=-10,65", {{'k', 10, 65}}, ""},
      {"Key=99,-7", {{'k', 99, 7}}, ""},
      {"Key=100,65", {}, ""},
      {"Key=2147483648,65", {}, ""},                       // wraps to the smallest number
      {"Key=4", {{'k', 4, 4}}, ""},                        // no comma: the field again
      {"Master = 80", {{'s', 11, 80}}, ""},
      {"sound=-30", {{'s', 12, 30}}, ""},
      {"Music = 0", {{'s', 13, 0}}, ""},
      {"Master = 99999999999", {{'s', 11, 100}}, ""},      // volumes stay in 0..100
      {"[Graphics]", {}, ""},
      {"; Width=1", {}, ""},
      {"", {}, ""},
      {"=", {}, ""},
      {"Width", {{'s', 5, 0}}, ""},                        // the line is also the value
      {"\xEF\xBB\xBFWidth=1280", {{'s', 5, 1280}}, ""},  // byte-order mark of an editor
  };
  GameFolderFixture folder;
  for (const LineCase& c : cases) {
    // Each case compares only the lines its own text logged.
    folder.ClearLog();
    std::vector<Change> got = ChangesAfterReading(c.text);
    EXPECT_EQ(Describe(got), Describe(c.changes)) << "line: " << c.text;
    EXPECT_EQ(Joined(folder.LogLines()), c.log) << "line: " << c.text;
  }
}

TEST(SetupFile, GarbageNeverStopsTheOtherSettings) {
  std::string text = "\xEF\xBB\xBF[Graphics]\r\n";
  text += std::string(100000, 'x') + "=" + std::string(100000, '9') + "\r\n";
  text += "Width=" + std::string(100000, '9') + "\r\n";
  text += std::string("Height=720\0Master=3\r\n", 21);  // a zero byte ends a line
  text += std::string(300, '\xff') + "\n=\n,,==,,\nKey=,\nKey=5,\n";
  text += "Width=1280\r\nMusic = 7";  // no final newline
  // The long Width is overridden by the later Width=1280; Key=, and Key=5, bind slots 0 and 5 to
  // 0; the unterminated Music line still counts.
  EXPECT_EQ(Describe(ChangesAfterReading(text)),
            Describe({{'s', 5, 1280}, {'s', 6, 720}, {'s', 11, 3}, {'s', 13, 7}, {'k', 0, 0},
                      {'k', 5, 0}}));
}

TEST(SetupFile, DefaultAudioDriverRule) {
  const struct {
    std::vector<std::string> drivers;
    std::string file;
    int slot;
  } cases[] = {
      {{"FreeAudio", "DirectSound", "OpenAL Default"}, "", 1},
      {{"OpenAL Default", "FreeAudio"}, "", 0},
      {{"Silent", "FreeAudio", "OpenAL Default"}, "", 1},
      {{"FreeAudio", "DirectSound", "DirectSound 3D", "OpenAL"}, "", 2},  // the last DIRECT
      {{"Silent", "Null"}, "", 9},                                          // nothing chosen
      {{"FreeAudio", "DirectSound"}, "AudioDriver = directsound", 9},       // case-sensitive
      {{"FreeAudio", "DirectSound"}, "AudioDriver = DirectSound", 1},
      {{"FreeAudio", "x", "FreeAudio"}, "AUDIODRIVER=FreeAudio", 2},        // the last equal wins
  };
  for (const auto& c : cases) {
    SetDefaultSettings();
    ::Setup().settings[kSetAudioDriver] = 9;
    // With a file line, the key matches in any case but the driver name only exactly, and the last
    // equal listed name wins, index 2 in the last case.
    ReadSetupText(c.file, c.drivers);
    EXPECT_EQ(::Setup().settings[kSetAudioDriver], c.slot) << c.drivers[0] << " / " << c.file;
    // driverChosen is 1 whenever the file had an AudioDriver line, even one naming no listed
    // driver, as the lowercase directsound case shows.
    EXPECT_EQ(::Setup().driverChosen, c.file.empty() ? 0 : 1) << c.file;
  }
}

TEST(SetupFile, WritesTheLayoutByteForByteAndReadsItBack) {
  SetDefaultSettings();
  // The defaults write no ESS line and only these eight bindings; the chosen driver comes first,
  // then every driver as a comment.
  EXPECT_EQ(SetupText(kDrivers),
            "[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=800\r\nHeight=600\r\n"
            "\r\n[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 50\r\nAudioDriver = FreeAudio\r\n"
            "; AudioDriver = FreeAudio\r\n; AudioDriver = DirectSound\r\n"
            "; AudioDriver = OpenAL Default\r\n\r\n[Controls]\r\nKey=0,38\r\nKey=3,37\r\n"
            "Key=5,39\r\nKey=8,40\r\nKey=10,90\r\nKey=11,88\r\nKey=12,67\r\nKey=13,86\r\n");

  int* s = ::Setup().settings;
  s[kSetFullscreen] = 1;
  s[kSetGfxEngine] = 2;
  s[kSetWidth] = 1280;
  s[kSetHeight] = 720;
  s[kSetSlowSystem] = 1;
  s[kSetMasterVolume] = 10;
  s[kSetSoundVolume] = 0;
  s[kSetMusicVolume] = 100;
  s[kSetAudioDriver] = 2;
  ::Setup().keyBindings[10] = 301;  // a joystick button
  ::Setup().keyBindings[99] = 65;
  SetupState written = ::Setup();
  std::string text = SetupText(kDrivers);
  EXPECT_NE(text.find("\r\nFullscreen = True\r\nGFX Engine = DX7\r\nWidth=1280\r\nHeight=720\r\n"
                      "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  "
                      "Awww..\r\n\r\n[Audio]\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("AudioDriver = OpenAL Default\r\n; AudioDriver = FreeAudio"), std::string::npos);
  // The last 22 characters are two 11-character lines, so the added binding 99 is written after
  // the default ones.
  EXPECT_EQ(text.substr(text.size() - 22), "Key=13,86\r\nKey=99,65\r\n");

  SetDefaultSettings();
  ReadSetupText(text, kDrivers);
  for (int slot : {1, 3, 5, 6, 7, 11, 12, 13, 14}) {
    EXPECT_EQ(::Setup().settings[slot], written.settings[slot]) << "slot " << slot;
  }
  for (int i = 0; i < 101; ++i) EXPECT_EQ(::Setup().keyBindings[i], written.keyBindings[i]) << "key " << i;
}

TEST(SetupFile, SaveReplacesTheFileSafelyFromTheGameFolder) {
  GameFolderFixture folder;
  SetDefaultSettings();
  SaveSetup();
  EXPECT_EQ(CurrentDir(), folder.game);
  std::string old;
  ASSERT_TRUE(ReadAllBytes(folder.files + "/Setup.ini", old));
  EXPECT_EQ(old.rfind("[Graphics]\r\n", 0), 0u);

  // A disk that fills up halfway through the new file.
  ::Setup().settings[kSetWidth] = 1024;
  // The write fails after 40 bytes, partway through the new text; the earlier file must stay as it
  // was and no .tmp may remain.
  FailWritesAfter(40, ENOSPC);
  SaveSetup();
  ResetFileHooks();
  EXPECT_EQ(CurrentDir(), folder.game);
  std::string now;
  ASSERT_TRUE(ReadAllBytes(folder.files + "/Setup.ini", now));
  EXPECT_EQ(now, old);
  EXPECT_EQ(FileType(folder.files + "/Setup.ini.tmp"), 0);
  std::vector<std::string> log = folder.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("\tCould not save Setup.ini : ", 0), 0u) << log.back();

  // The game goes on, and the next save succeeds; ReadSetup finds it in "Files/".
  SaveSetup();
  ChangeDir("..");
  // Defaults first, so a width of 1024 can come only from what the second save wrote.
  SetDefaultSettings();
  ReadSetup(kDrivers);
  EXPECT_EQ(::Setup().settings[kSetWidth], 1024);
}
