#include "engine/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/files.h"
#include "tests/engine/engine_fixture.h"

namespace {

bool Logged(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  ReadAllBytes(path, bytes);
  return bytes;
}

}  // namespace

TEST(OptionsFile, MusicIsOnOnlyWhenTheFileSaysOn) {
  const struct {
    std::string text;
    bool on;
    std::string log;  // the start of a line logged, or empty for none
  } cases[] = {
      {"", false, ""},
      {"Music = On\r\n", true, ""},
      {"\xEF\xBB\xBF; mine\nmusic=on\n", true, ""},  // an editor's byte-order mark, any case
      {"Music = Off\r\n", false, ""},
      {"Music = On\rMusic = Off\r", false, ""},  // the last line of a key wins
      {"Music = loud\r\n", false, "\tOptions.ini: Music = loud is neither On nor Off"},
      {"Music On\r\nMusic\r\n", false, "\tOptions.ini: ignored the line Music On"},
      {"= On\r\n", false, "\tOptions.ini: ignored the line = On"},
  };
  for (const auto& c : cases) {
    GameFolderFixture folder;
    ReadOptionsText(c.text);
    EXPECT_EQ(OptionOn("Music"), c.on) << c.text;
    if (!c.log.empty()) {
      EXPECT_TRUE(Logged(folder.LogLines(), c.log)) << c.text;
    }
  }
}

TEST(OptionsFile, WritesKeyValueLinesAndKeepsOptionsItDoesNotKnow) {
  ReadOptionsText("; a comment\r\nGhost = Hide\r\nMusic = Off\r\n");
  SetOptionOn("music", true);
  SetOptionOn("Sparkles", false);
  const std::string text = OptionsText();
  EXPECT_EQ(text,
            "; Space Zanku: the title screen's options\r\nGhost = Hide\r\nMusic = On\r\n"
            "Sparkles = Off\r\n");
  ReadOptionsText(text);
  EXPECT_TRUE(OptionOn("Music"));
  EXPECT_EQ(OptionValue("ghost"), "Hide");
  EXPECT_EQ(OptionsText(), text);
}

TEST(OptionsFile, OnlyThePlayersRunWritesAReadableFileKeepingItsMode) {
  GameFolderFixture folder;
  const std::string path = folder.files + "/Options.ini";
  auto readFromFiles = [&](bool playersRun) {
    ChangeDir("..");
    ReadOptions(playersRun);
    ChangeDir(folder.game);
  };

  // Missing: music off, a line in the log; a run that is not the player's writes nothing.
  readFromFiles(false);
  EXPECT_FALSE(OptionOn("Music"));
  EXPECT_TRUE(Logged(folder.LogLines(), "\tNo Options.ini"));
  SetOptionOn("Music", true);
  SaveOptions();
  EXPECT_EQ(FileType(path), 0);

  // The player's run writes it, from the game folder, and keeps the mode a player gave it.
  readFromFiles(true);
  SetOptionOn("Music", true);
  SaveOptions();
  EXPECT_EQ(CurrentDir(), folder.game);
  EXPECT_EQ(Bytes(path), OptionsText());
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  readFromFiles(true);
  EXPECT_TRUE(OptionOn("Music"));
  SetOptionOn("Music", false);
  SaveOptions();
  EXPECT_NE(Bytes(path).find("Music = Off\r\n"), std::string::npos);
  struct stat st = {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A file that cannot be read gives the default and is never replaced.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("M\0u\0s\0i\0c\0=\0O\0n\0", 16);
  WriteTestFile(path, utf16);
  readFromFiles(true);
  EXPECT_FALSE(OptionOn("Music"));
  EXPECT_FALSE(Options().unreadable.empty());
  EXPECT_TRUE(Logged(folder.LogLines(), "\tCould not read Options.ini : "));
  SetOptionOn("Music", true);
  SaveOptions();
  EXPECT_EQ(Bytes(path), utf16);
}
