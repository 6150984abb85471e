// Music descriptions: the parser line by line, the note keys, the sample bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "music/description.h"
#include "tests/music/music_fixture.h"

namespace {

// Runs ParseMusicDescription over a table of texts and checks, for each, the pattern list, pattern
// count and stretch mode left in one named section. Further tests pin the parser's limits: a cap
// of 998 patterns per section, a full reset on every parse, and a reset plus a false result from
// the file variant when the path is missing or is a folder. NoteRatio is checked key by key
// against exact values. LoadMusicSamples is shown filling drum slots from "d1-n" and "d2-n" file
// names, recording the highest variant number of each pitched family, and keeping its first
// findings on a later call.
struct ParseCase {
  const char* name;
  const char* text;
  int section;
  std::vector<std::string> patterns;  // expected patterns of that section
  int stretch;                        // expected stretch mode of that section
};

// Each case parses into a fresh MusicDescription, so nothing carries between rows. For example, "[
// DRUMS ]" has inner spaces and matches no header, so "w" still joins "q" in bass.
TEST(MusicDescription, ParsesLinesAsTheTableSays) {
  const ParseCase cases[] = {
      {"lower-case header", "[drums]\n\"1020\"", kDrums, {"1020"}, kStretchOnce},
      {"upper-case header", "[DRUMS]\n\"1020\"", kDrums, {"1020"}, kStretchOnce},
      {"closing brackets removed anywhere", "[ME]LODY]]\n\"q\"", kMelody, {"q"}, kStretchOnce},
      {"no closing bracket", "[ACCOMPANY\n\"e\"", kAccompany, {"e"}, kStretchOnce},
      {"inner spaces keep the previous section", "[bass]\n\"q\"\n[ DRUMS ]\n\"w\"", kBass,
       {"q", "w"}, kStretchOnce},
      {"unknown header keeps the previous section", "[chords]\n\"qwer\"\n[intro]\n\"tyui\"",
       kChords, {"qwer", "tyui"}, kStretchOnce},
      {"quotes removed, tail kept", "[bass]\n\"1 2 \" trailing", kBass, {"1 2  trailing"},
       kStretchOnce},
      {"quotes in the middle go too", "[bass]\n\"a\"b\"c", kBass, {"abc"}, kStretchOnce},
      {"line trimmed, case kept", "[melody]\n \t \"QwE\"  \r", kMelody, {"QwE"}, kStretchOnce},
      {"lines before any header ignored", "\"abc\"\nSTRETCH DOUBLE\n[bass]\n\"q\"", kBass, {"q"},
       kStretchOnce},
      {"nothing before a header reaches drums", "\"abc\"\nSTRETCH DOUBLE\n[bass]", kDrums, {},
       kStretchOnce},
      {"comment and blank lines ignored", "[bass]\n; note\n\nq\n\"w\"", kBass, {"w"},
       kStretchOnce},
      {"repeated header adds to the list", "[bass]\n\"q\"\n[drums]\n\"1\"\n[BASS]\n\"w\"", kBass,
       {"q", "w"}, kStretchOnce},
      {"empty pattern is a pattern", "[bass]\n\"\"", kBass, {""}, kStretchOnce},
      {"STRETCH FALSE", "[bass]\nSTRETCH FALSE", kBass, {}, kStretchNever},
      {"stretch=random", "[bass]\nstretch=random", kBass, {}, kStretchRandom},
      {"STRETCHRANDOM", "[bass]\nSTRETCHRANDOM", kBass, {}, kStretchRandom},
      {"STRETCH RANDOM+", "[bass]\nSTRETCH RANDOM+", kBass, {}, kStretchRandomPlus},
      {"STRETCH DOUBLE", "[bass]\nStretch Double", kBass, {}, kStretchDouble},
      {"STRETCH TRUE keeps the default", "[bass]\nSTRETCH TRUE", kBass, {}, kStretchOnce},
      {"later stretch line overrides", "[bass]\nSTRETCH FALSE\nSTRETCH DOUBLE", kBass, {},
       kStretchDouble},
      {"stretch belongs to its section", "[bass]\nSTRETCH FALSE\n[melody]", kMelody, {},
       kStretchOnce},
  };
  // SCOPED_TRACE adds the case name to every failure raised inside this loop.
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    MusicDescription desc;
    ParseMusicDescription(c.text, desc);
    // The count is checked against the vector's size, so the two must stay in step.
    EXPECT_EQ(desc.patternCount[c.section], int(c.patterns.size()));
    EXPECT_EQ(desc.patterns[c.section], c.patterns);
    // Rows without a stretch line expect kStretchOnce, which makes it the default mode.
    EXPECT_EQ(desc.stretchMode[c.section], c.stretch);
  }
}

// Of 1000 quoted lines, only the first 998 are kept; the last stored is "998", so later patterns
// are dropped rather than written over earlier ones.
TEST(MusicDescription, StoresAtMost998PatternsASection) {
  std::string text = "[melody]\n";
  for (int k = 1; k <= 1000; k++) text += "\"" + std::to_string(k) + "\"\n";
  MusicDescription desc;
  ParseMusicDescription(text, desc);
  ASSERT_EQ(desc.patternCount[kMelody], 998);
  EXPECT_EQ(desc.patterns[kMelody].back(), "998");
}

// The second text never names bass, yet bass loses its pattern and its STRETCH FALSE, so each
// parse clears every section first.
TEST(MusicDescription, EachParseStartsFromNothing) {
  MusicDescription desc;
  ParseMusicDescription("[bass]\nSTRETCH FALSE\n\"q\"", desc);
  ParseMusicDescription("[drums]\n\"1\"", desc);
  EXPECT_EQ(desc.patternCount[kBass], 0);
  EXPECT_EQ(desc.stretchMode[kBass], kStretchOnce);
  EXPECT_EQ(desc.patternCount[kDrums], 1);
}

// "music/folder.ini" is created as a directory, so it exists but cannot be read as a file; a
// missing file and this directory both return false and leave desc reset.
TEST(MusicDescription, MissingFileOrFolderResetsAndReportsNothing) {
  MusicFolder folder;
  folder.WriteTune("song", "[bass]\n\"q\"\n\"w\"");
  std::filesystem::create_directories("music/folder.ini");
  MusicDescription desc;
  ASSERT_TRUE(ParseMusicDescriptionFile("music/song.ini", desc));
  EXPECT_EQ(desc.patternCount[kBass], 2);
  EXPECT_FALSE(ParseMusicDescriptionFile("music/none.ini", desc));
  EXPECT_EQ(desc.patternCount[kBass], 0);
  // A non-default value is set here so the reset done by the failed parse can be seen.
  desc.stretchMode[kBass] = kStretchNever;
  EXPECT_FALSE(ParseMusicDescriptionFile("music/folder.ini", desc));
  EXPECT_EQ(desc.stretchMode[kBass], kStretchOnce);
}

// EXPECT_EQ compares floats exactly, so each ratio must equal these literals bit for bit. Upper
// and lower case give the same value ('q' and 'Q', 'z' and 'Z'), while space, 'a', '1', '4', '8',
// '{' and '-' all give 0.
TEST(MusicDescription, NoteKeysHaveTheirExactRatios) {
  const struct {
    char key;
    float ratio;
  } cases[] = {{'q', 1.0f},     {'Q', 1.0f},    {'z', 0.0f},   {'Z', 0.0f},   {'s', 0.5295f},
               {'x', 0.561f},   {'g', 0.707f},  {'m', 0.944f}, {'2', 1.059f}, {'e', 1.26f},
               {'5', 1.414f},   {'T', 1.498f},  {'i', 2.0f},   {'9', 2.118f}, {'0', 2.378f},
               {'[', 2.67f},    {'=', 2.828f},  {']', 2.996f}, {' ', 0.0f},   {'a', 0.0f},
               {'1', 0.0f},     {'4', 0.0f},    {'8', 0.0f},   {'{', 0.0f},   {'-', 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(NoteRatio(c.key), c.ratio) << "key " << c.key;
}

// "d1-n.wav" fills drumsA[n] and "d2-n.wav" fills drumsB[n]; unfilled slots stay 0. bass1 and
// bass3 give maxVariant 3 even though variant 2 is empty. A family with no file gets 0, and
// accompany2 alone gives 2.
TEST(MusicDescription, SampleBankLoadsDrumsAndCountsVariants) {
  MusicFolder folder;
  folder.WriteSample("d1-1.wav");
  folder.WriteSample("d2-8.wav");
  folder.WriteSample("bass1.wav");
  folder.WriteSample("bass3.wav");
  folder.WriteSample("accompany2.wav");
  LoadMusicSamples();
  const MusicBank& bank = MusicSamples();
  EXPECT_NE(bank.drumsA[1], 0);
  EXPECT_EQ(bank.drumsA[2], 0);
  EXPECT_NE(bank.drumsB[8], 0);
  EXPECT_EQ(bank.maxVariant[kFamilyBass], 3);
  EXPECT_EQ(bank.pitched[kFamilyBass][2], 0);
  EXPECT_EQ(bank.maxVariant[kFamilyLead], 0);
  EXPECT_EQ(bank.maxVariant[kFamilyAccompany], 2);

  // A later call keeps what the first one found.
  const Sound first = bank.drumsA[1];
  // After both files are removed, the second load changes neither the drum handle nor the bass
  // count.
  std::filesystem::remove("music/d1-1.wav");
  std::filesystem::remove("music/bass3.wav");
  LoadMusicSamples();
  EXPECT_EQ(bank.drumsA[1], first);
  EXPECT_EQ(bank.maxVariant[kFamilyBass], 3);
}

}  // namespace
