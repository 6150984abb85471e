#include "scores/score_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/flow/main_flow.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "scores/closing.h"
#include "scores/score_file.h"
#include "tests/scores/scripted.h"
#include "tests/support/headless.h"

namespace {

Scores Record(const std::string& name, int64_t score, int64_t timestamp, int gameMode = 1) {
  Scores r;
  r.Name = name;
  r.Score = score;
  r.Timestamp = timestamp;
  r.GameMode = gameMode;
  return r;
}

std::vector<std::string> Ranking(const Scores* const table[26]) {
  std::vector<std::string> names;
  for (int k = 1; k <= 25 && table[k] != nullptr; ++k) names.push_back(table[k]->Name);
  return names;
}

}  // namespace

TEST(ScoreBoard, RanksBestFirstAndNewerFirstOnEqualScores) {
  std::list<Scores> list = {Record("new ten", 10, 40), Record("other mode", 99, 35, 2),
                            Record("five", 5, 30), Record("old ten", 10, 20),
                            Record("twenty", 20, 10)};
  const Scores* table[26];
  EXPECT_EQ(RankScores(list, TableKey{0, 1, 0}, table), 20);
  EXPECT_EQ(Ranking(table), (std::vector<std::string>{"twenty", "new ten", "old ten", "five"}));

  std::list<Scores> zeros = {Record("a", 0, 2), Record("b", 0, 1)};
  EXPECT_EQ(RankScores(zeros, TableKey{0, 1, 0}, table), 1);  // never divides by zero
  EXPECT_EQ(Ranking(table), (std::vector<std::string>{"a", "b"}));
}

TEST(ScoreBoard, DrawingPrunesOnlyOldUnrankedRecordsOfItsTable) {
  UseHeadlessPlatform();
  ScoreData() = ScoreState();
  std::list<Scores>& list = ScoreData().ScoreList;
  int64_t t = 1000;
  // Newest first: 25 recent games of 0 points, then 25 older good ones with
  // the weakest (100) oldest, with games of another mode between them.
  for (int i = 0; i < 25; ++i) list.push_back(Record("filler", 0, t--));
  for (int i = 0; i < 25; ++i) {
    list.push_back(Record("good " + std::to_string(124 - i), 124 - i, t--));
    list.push_back(Record("other mode", 1000, t--, 2));
  }
  DrawScoreBoard(320, 1, 0, 0);
  EXPECT_EQ(list.size(), 75u);  // 50 recent ones are always kept
  EXPECT_EQ(Board().ScoreTable[25]->Name, "good 100");

  // A 26th better score pushes "good 100" out of the table, and it is now
  // beyond the 50 most recent games: it goes.
  list.push_front(Record("champion", 200, 2000));
  DrawScoreBoard(320, 1, 0, 0);
  EXPECT_EQ(Board().ScoreTable[1]->Name, "champion");
  EXPECT_EQ(Board().ScoreTable[25]->Name, "good 101");
  EXPECT_EQ(list.size(), 75u);
  int others = 0;
  for (const Scores& r : list) {
    EXPECT_NE(r.Name, "good 100");
    others += r.GameMode == 2;
  }
  EXPECT_EQ(others, 25);

  // One more recent game: "good 101" is now beyond the 50 but ranked, so it stays.
  list.push_front(Record("late filler", 0, 3000));
  DrawScoreBoard(320, 1, 0, 0);
  EXPECT_EQ(list.size(), 76u);
  EXPECT_EQ(Board().ScoreTable[25]->Name, "good 101");
  ScoreData() = ScoreState();
}

TEST(NameEntry, EditsOneStepAtATimeAndRefusesWhatTheFileCannotHold) {
  struct Case {
    std::string name;
    int typed;
    bool backspace;
    std::string want;
  };
  const Case cases[] = {
      {"Al", 0, true, "A"},      {"A", 0, true, ""},        {"", 0, true, ""},
      {"Al", 'x', false, "Alx"}, {"Al", 'x', true, "Al"},   {"Al", '|', false, "Al"},
      {"Al", 31, false, "Al"},   {"Al", 127, false, "Al"},  {"Al", 13, false, "Al"},
      {"Al", 256, false, "Al"},  {"Al", ' ', false, "Al "}, {"Al", 233, false, "Al\xe9"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    EditName(name, c.typed, c.backspace);
    EXPECT_EQ(name, c.want) << "\"" << c.name << "\" typed " << c.typed << " backspace "
                            << c.backspace;
  }
}

TEST(NameEntry, TypesRefusesErasesAndConfirmsWithFireOnceReleased) {
  ScratchGameFolder folder;
  ScoreData().PlayerName = "Jo";
  ::Setup().keyBindings[10] = 330;  // start control of set 1: button 0 of pad 1
  // The button is still held from the play: it must not confirm until pressed again.
  ScriptFromNow(
      "0 joy 0 button 0 down\n1 joy 0 button 0 up\n2 type ny|x\n8 press Backspace\n"
      "9 release Backspace\n11 joy 0 button 0 down\n13 joy 0 button 0 up");
  EnterName();
  EXPECT_EQ(ScoreData().PlayerName, "Jony");
  EXPECT_EQ(JoyDown(0, 0), 0);  // returns only once the confirming button is let go
  ::Setup().keyBindings[10] = 0;
  ScoreData() = ScoreState();
}

// The name font at its two sizes, across both virtual screens: a name and its
// caret always lie inside the margins, read at no less than half size, and
// keep their end in view; the whole name shows while it fits at that size.
TEST(NameEntry, ALongNameShrinksThenScrollsKeepingItsEndAndCaretInView) {
  const std::string path = SourceDir() + "/Files/Common/Blue Highway.ttf";
  // Every length of the widest letter up to well past the smallest size, so
  // each change from one way of fitting to the next is crossed.
  std::vector<std::string> names = {"Maximilian Wolff", std::string(300, 'W') + "End",
                                    std::string(5000, 'm')};
  for (size_t n = 0; n <= 60; ++n) names.push_back(std::string(n, 'W'));
  for (int size : {96, 115}) {
    const Font font = LoadImageFont(path, size, kFontSmooth);
    ASSERT_NE(font, 0) << path;
    SetImageFont(font);
    for (int screenW : {1280, 1600})
      for (const std::string& name : names) {
        const NameLine line = FitNameLine(name, screenW);
        const std::string row = std::to_string(name.size()) + " letters at " +
                                std::to_string(size) + " px on " + std::to_string(screenW);
        const float right = line.x + line.scale * float(TextWidth(line.text + "_"));
        EXPECT_GE(line.x, 0) << row;
        EXPECT_LE(right, screenW - kNameMargin + 0.01f) << row;  // float rounding
        EXPECT_GE(line.scale, kMinNameScale) << row;
        EXPECT_LE(line.scale, 1) << row;
        const bool whole = line.text == name;
        const bool fitsSmall =
            float(TextWidth(name + "_")) * kMinNameScale <= screenW - 2 * kNameMargin;
        EXPECT_EQ(whole, fitsSmall) << row;
        if (!whole) {
          ASSERT_EQ(line.text.rfind("..", 0), 0u) << row;
          EXPECT_EQ(name.substr(name.size() - (line.text.size() - 2)), line.text.substr(2)) << row;
          EXPECT_GT(right, screenW / 2) << row << ": the scrolled line fills the field";
        }
        // Short names stand as always: centred at full size.
        if ((TextWidth(name) + 1) / 2 + TextWidth("_") <= (screenW - 2 * kNameMargin) / 2) {
          EXPECT_EQ(line.scale, 1) << row;
          EXPECT_EQ(line.x, screenW / 2 - TextWidth(name) / 2) << row;
        }
      }
    SetImageFont(0);
    FreeFont(font);
  }
}

namespace {

// Script lines that type text as a keyboard does: each letter a key press
// with its character, then the release; capitals under a held shift.
std::string KeyboardTyping(int frame, const std::string& text) {
  std::string lines;
  auto at = [&lines](int f, const std::string& event) {
    lines += std::to_string(f) + " " + event + "\n";
  };
  for (char c : text) {
    const bool capital = std::isupper(static_cast<unsigned char>(c));
    const std::string key(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (capital) at(frame, "press LShift");
    at(frame + 1, "press " + key);
    at(frame + 1, std::string("type ") + c);
    at(frame + 2, "release " + key);
    if (capital) at(frame + 2, "release LShift");
    frame += 3;
  }
  return lines;
}

// Runs title frames (and the plays they start) until the script reaches frame.
void TitleUntil(TitleLoop& title, long base, int frame) {
  while (FlipCount() < base + frame) TitleFrame(title);
}

std::vector<std::string> RecordNames() {
  std::vector<std::string> names;
  for (const Scores& r : ScoreData().ScoreList) names.push_back(r.Name);
  return names;
}

}  // namespace

TEST(NameEntry, KeysBoundToStartAndFireTypeLikeAnyOther) {
  ScratchGameFolder folder;  // no level: a play ends at its first frame
  const SetupState setup = ::Setup();
  const FlowState flow = Flow();
  SetDefaultSettings();  // start is Z and fire is X
  Flow() = FlowState();
  ScoreData() = ScoreState();
  ScoreData().PlayerName = "";
  std::string script = "2 press Z\n4 release Z\n";  // from the title into a play
  script += "12 press Return\n14 release Return\n";  // past the results
  script += KeyboardTyping(20, "Lizzy");
  script += "40 press Return\n42 release Return\n";
  script += "70 press Z\n72 release Z\n";
  script += "80 press Return\n82 release Return\n";
  for (int f = 90; f < 100; f += 2) {
    script += std::to_string(f) + " press Backspace\n" + std::to_string(f + 1) +
              " release Backspace\n";
  }
  script += KeyboardTyping(100, "Max");
  script += "120 press Return\n122 release Return\n";
  ScriptFromNow(script);
  const long base = FlipCount();
  TitleLoop title;
  try {
    TitleUntil(title, base, 65);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"Lizzy"});
    TitleUntil(title, base, 150);
  } catch (const ProgramExit&) {
    ADD_FAILURE() << "a screen was still waiting when the script ended";
  }
  std::vector<std::string> names = RecordNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Lizzy", "Max"}));
  ::Setup() = setup;
  Flow() = flow;
  ScoreData() = ScoreState();
}
