// Every screen's texts at the two resolutions the layouts are made for, drawn
// headless with the shipped fonts and the longest contents a player can give
// them: no two texts may touch and none may leave the screen. A text that an
// opaque box drawn later covers is not seen, so it cannot collide.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "engine/assets.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/identity.h"
#include "engine/flow/main_flow.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "game/play.h"
#include "game/play_state.h"
#include "scores/best_times.h"
#include "scores/closing.h"
#include "scores/controls.h"
#include "scores/pause_menu.h"
#include "scores/results.h"
#include "scores/score_board.h"
#include "scores/score_file.h"
#include "settings/panel.h"
#include "tests/scores/scripted.h"
#include "tests/support/headless.h"

namespace {

// Texts side by side closer than this (virtual pixels) read as one.
constexpr float kGap = 4;

struct Resolution {
  int width, height;        // the display mode chosen
  int virtualW, virtualH;  // the drawing resolution it gives
};

// The letter a font draws widest.
char WidestLetter(Font font) {
  SetImageFont(font);
  char widest = 'A';
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
    if (TextWidth(std::string(1, c)) > TextWidth(std::string(1, widest))) widest = c;
  return widest;
}

// The board's sixteen rows: names of sixteen to twenty characters, wide and
// narrow, with and without descenders, and twelve-digit scores. The third
// row, whose details box is open, is twenty of the widest letter.
void FillScoreBoard() {
  const std::string widest(20, WidestLetter(CompactFont()));
  const char* const kNames[] = {
      "Maximilian Wolff", "MMMMMMMMMMMMMMMMMMMM", widest.c_str(), "ZANKU THE GREAT!",
      "mmmmmmmmmmmmmmmm", "Bjorn Gyllenhaal", "Xavier Montgomer", "Penelope Quigley",
      "MEGA MAWS MOMMA9", "Dwight Wellesley", "Agatha Hargreave", "Gregory Pappajoh",
      "Humphrey Bogwort", "Wolfgang Amadeus", "Yggdrasil Jumper", "Marquis Mephisto"};
  auto& list = ScoreData().ScoreList;
  list.clear();
  for (int k = 0; k < 16; ++k) {
    Scores r;
    r.Name = kNames[k];
    r.Score = 999999999999 - k * 11111111111;
    r.Timestamp = 20260908123456 + k;
    r.Best[30] = 1;  // "Complete!" in the details box
    list.push_back(r);
  }
}

// Every binding set filled: arrows and letters, keypad, joystick axes and buttons, a hat.
void BindEverySet() {
  static const int kActions[8] = {0, 3, 5, 8, 10, 11, 12, 13};
  static const int kCodes[4][8] = {{38, 37, 39, 40, 90, 88, 67, 86},
                                   {104, 100, 102, 98, 96, 97, 99, 101},
                                   {300, 302, 303, 301, 330, 331, 332, 333},
                                   {370, 373, 375, 378, 384, 385, 386, 399}};
  for (int set = 0; set < 4; ++set)
    for (int i = 0; i < 8; ++i) Setup().keyBindings[set * 20 + kActions[i]] = kCodes[set][i];
}

// Each screen runs the way the game runs it, with the pointer and keys a
// player would use to show every box on it.
// The title before any play took every coin, or after one of the chosen lives option did.
void ShowTitleWithBestTimes(std::list<BestTime> times) {
  BestTimes().times = std::move(times);
  Flow().ghostChoice = -1;  // none made with G
  FillScoreBoard();
  FillCredits(Flow());
  Flow().livesOption = 0;
  // Over the third row: its details box opens above the table.
  const GraphicsState& g = Gfx();
  MoveMouse(float(g.screenWidth - 100), float(g.screenHeight - 436 + 2 * 17 + 8));
  TitleLoop t;
  for (int i = 0; i < 40; ++i) TitleFrame(t);
}

void ShowTitle() { ShowTitleWithBestTimes({}); }

void ShowTitleWithAGhost() {
  BestTime best;
  best.frames = 99 * 3600 + 3599;
  ShowTitleWithBestTimes({best});
}

void EnterNameAsItStands(const std::string& name) {
  ScoreData().PlayerName = name;
  ScriptFromNow("20 press Return\n22 release Return");
  EnterName();
}

void ShowNameEntry() { EnterNameAsItStands("Maximilian Wolff"); }

// Twenty of the name font's widest letter must show whole; a name far longer
// than any screen keeps its end and the caret in view.
std::string WidestName(int letters) {
  return std::string(size_t(letters), WidestLetter(Assets().fonts[5]));
}
void ShowLongName() { EnterNameAsItStands(WidestName(20)); }
void ShowEndlessName() { EnterNameAsItStands(WidestName(200) + "End"); }

// The widest counts and times a play can give.
void ShowResultsScreen() {
  PlayResult r;
  r.coins = r.coinsTotal = 9999;
  r.frames = r.bestFrames = 99 * 3600 + 3599;
  r.livesLost = 5;
  r.newBest = true;
  ScriptFromNow("20 press Return\n22 release Return");
  ShowResults(r);
}

void ShowHud() {
  PlayState p;
  p.score = p.coinsTotal = 8888;
  p.frames = 99 * 3600 + 3599;
  p.lives = 5;
  BeginFrame(1);
  DrawHud(p, Gfx().screenWidth, Gfx().screenHeight);
  EndFrame(0);
}

void ShowSettingsPanel() {
  BindEverySet();
  Frame().settingsOpen = 1;
  MoveMouse(float(Gfx().screenWidth / 2), float(Gfx().screenHeight - 10));  // hovering nothing
  for (int i = 0; i < 12; ++i) {
    BeginFrame(1);
    EndFrame(0);
  }
  Frame().settingsOpen = 0;
}

// The panel slid down over the running title, whose texts lie under it.
void ShowSettingsOverTitle() {
  BindEverySet();
  FillScoreBoard();
  FillCredits(Flow());
  Flow().livesOption = 0;
  MoveMouse(float(Gfx().screenWidth / 2), float(Gfx().screenHeight - 10));  // hovering nothing
  TitleLoop t;
  for (int i = 0; i < 40; ++i) {
    if (i == 20) Frame().settingsOpen = 1;
    TitleFrame(t);
  }
  Frame().settingsOpen = 0;
}

void ShowPauseMenu() {
  Flow().gameState = 2;
  ScriptFromNow("30 press Space\n32 release Space");
  PauseMenu();
  Flow().gameState = 0;
}

void ShowDebugOverlay() {
  FrameState& f = Frame();
  f.overlayOn = 1;
  f.fpsShown = 60;
  f.gcCollected = 123456789;
  for (int c = 1; c <= 3; ++c) f.drawLimit[c] = 50000;
  BeginFrame(1);
  for (int c = 1; c <= 3; ++c) f.drawCount[c] = 49999;
  EndFrame(0);
  f.overlayOn = 0;
}

void ShowClosingPage() {
  ScriptFromNow("10 press Space\n12 release Space");
  EXPECT_THROW(CloseProgram(), ProgramExit);
}

// In a screen's expected texts: the name as the name entry left it.
constexpr const char* kPlayerName = "<the player's name>";

struct Screen {
  const char* name;
  std::function<void()> show;
  // Texts the last frame must begin with: every box of the screen is open
  // (the name entry's cursor blinks after the name).
  std::vector<std::string> expected;
  // Texts scattered as decoration, free to overlap anything.
  std::string decoration;
};

const Screen kScreens[] = {
    {"Title", ShowTitle,
     {"Hit [Tab] for settings", "Space Zanku by Tarnwick", "Marquis Mephisto", "833333333334",
      "Why not thank Tarnwick", "Complete!", "1 Life", "Space Zanku", "[M] Music is Off",
      "switch on for a tune", "No ghost yet", "take every coin to race your best run"},
     ""},
    {"TitleWithAGhost", ShowTitleWithAGhost,
     {"Hit [Tab] for settings", "Marquis Mephisto", "1 Life", "[G] Ghost is On",
      "G hides the ghost of your best run"},
     ""},
    {"NameEntry", ShowNameEntry, {"Enter Your Name", "Maximilian Wolff"}, ""},
    {"NameEntryLongName", ShowLongName, {"Enter Your Name", kPlayerName}, ""},
    {"NameEntryEndlessName", ShowEndlessName, {"Enter Your Name", ".."}, ""},
    {"Results", ShowResultsScreen,
     {"Results", "Coins", "9999 of 9999", "Time", "99:59.98", "Lives lost", "5", "Best time, 5 Lives",
      "New best time!", "Return, Space or Jump to go on"},
     ""},
    {"Hud", ShowHud, {"Coins Collected  8888/8888", "Time 99:59.98"}, ""},
    {"SettingsPanel", ShowSettingsPanel,
     {"Draw all Frames", "Changes require a Restart", "Left", "Down", "Right", "Z", "Y-", "19"}, ""},
    {"SettingsOverTitle", ShowSettingsOverTitle,
     {"Draw all Frames", "Changes require a Restart", "Marquis Mephisto", "1 Life"}, ""},
    {"PauseMenu", ShowPauseMenu, {"Paused", "Continue", "Quit"}, "window title"},
    {"DebugOverlay", ShowDebugOverlay, {"60", "Drawn Particles : 49999/50000", "Hit F12 to remove this"},
     ""},
    {"ClosingPage", ShowClosingPage, {"Thanks for Playing", "Send Feedback!", "Do the right thing."}, ""},
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

const Resolution kResolutions[] = {{800, 600, 1280, 960}, {1600, 900, 1600, 900}};

void PrintTo(const Resolution& r, std::ostream* os) { *os << r.width << " x " << r.height; }

// Glyphs collide when they overlap, or stand on the same line less than a gap apart.
bool Collide(const InkBox& a, const InkBox& b) {
  return a.y0 < b.y1 && b.y0 < a.y1 && a.x0 < b.x1 + kGap && b.x0 < a.x1 + kGap;
}

// Every glyph of the text lies inside the box.
bool Covered(const DrawnText& t, const InkBox& box) {
  for (const InkBox& g : t.glyphs)
    if (g.x0 < box.x0 || g.y0 < box.y0 || g.x1 > box.x1 || g.y1 > box.y1) return false;
  return true;
}

std::string Describe(const DrawnText& t) {
  InkBox all{1e30f, 1e30f, -1e30f, -1e30f};
  for (const InkBox& b : t.glyphs) {
    all = InkBox{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                 std::max(all.y1, b.y1)};
  }
  std::ostringstream s;
  s << '"' << t.text << "\" at (" << all.x0 << ", " << all.y0 << ")-(" << all.x1 << ", " << all.y1
    << ")";
  return s.str();
}

class TextFit : public ::testing::TestWithParam<std::tuple<Screen, Resolution>> {
 protected:
  void SetUp() override {
    UseHeadlessPlatform();
    setup_ = ::Setup();
    gfx_ = Gfx();
    frame_ = Frame();
    flow_ = Flow();
    assets_ = Assets();
    scores_ = ScoreData();
    controls_ = Controls();
    times_ = BestTimes();
    Assets() = AssetState{};
    Board() = BoardState{};
    Frame().messages.clear();  // another test's on-screen message is no part of these screens
    Controls().joystickCount = 0;

    // The shipped common files, read where they are; everything written stays in the folder.
    const std::string common = folder_.files + "/Common";
    ASSERT_EQ(::mkdir(common.c_str(), 0755), 0);
    for (const char* file : {"SVBasicManual.ttf", "Blue Highway.ttf", "Acknowledge TT BRK.ttf",
                             "icons.png", "logo.png", "Grellow.png"}) {
      const std::string from = SourceDir() + "/Files/Common/" + file;
      ASSERT_EQ(::symlink(from.c_str(), (common + "/" + file).c_str()), 0) << from;
    }

    const Resolution& r = std::get<1>(GetParam());
    SetDefaultSettings();
    ::Setup().settings[kSetWidth] = r.width;
    ::Setup().settings[kSetHeight] = r.height;
    GraphicsState& g = Gfx();
    g.chosenWidth = r.width;
    g.chosenHeight = r.height;
    g.screenWidth = r.virtualW;
    g.screenHeight = r.virtualH;
    g.graphicsOpen = 1;  // no splash
    g.scoresLoaded = true;
    ASSERT_EQ(OpenGraphics(r.width, r.height, 0, 60), 1);
    SetVirtualResolution(float(r.virtualW), float(r.virtualH));
    FontScales(r.width, Assets().fontScaleA, Assets().fontScaleB);
    LoadCommonAssets();
    for (int slot = 1; slot <= 13; ++slot) ASSERT_NE(Assets().fonts[slot], 0) << "font slot " << slot;
  }

  void TearDown() override {
    RecordDrawnTexts(false);
    ResetInput();
    for (Font f : Assets().fonts)
      if (f) FreeFont(f);
    ::Setup() = setup_;
    Gfx() = gfx_;
    Frame() = frame_;
    Flow() = flow_;
    Assets() = assets_;
    ScoreData() = scores_;
    Controls() = controls_;
    BestTimes() = times_;
    Board() = BoardState{};
    SetVirtualResolution(float(gfx_.screenWidth), float(gfx_.screenHeight));
  }

 private:
  ScratchGameFolder folder_;
  SetupState setup_;
  GraphicsState gfx_;
  FrameState frame_;
  FlowState flow_;
  AssetState assets_;
  ScoreState scores_;
  ControlsState controls_;
  BestTimeState times_;
};

TEST_P(TextFit, NoTextTouchesAnotherOrLeavesTheScreen) {
  const Screen& screen = std::get<0>(GetParam());
  RecordDrawnTexts(true);
  screen.show();
  const float width = VirtualWidth(), height = VirtualHeight();

  // The last frame that drew text is what the player is left looking at,
  // less what a cover drawn after it hides.
  std::vector<DrawnText> shown;
  long last = -1;
  for (const DrawnText& t : DrawnTexts())
    if (!t.cover) last = std::max(last, t.frame);
  const std::string decoration = screen.decoration == "window title" ? WindowTitle() : "";
  for (const DrawnText& t : DrawnTexts()) {
    if (t.frame != last) continue;
    if (t.cover) {
      std::erase_if(shown, [&t](const DrawnText& under) { return Covered(under, t.glyphs[0]); });
    } else if (!t.glyphs.empty() && t.text != decoration) {
      shown.push_back(t);
    }
  }
  for (const std::string& expected : screen.expected) {
    const std::string text = expected == kPlayerName ? ScoreData().PlayerName : expected;
    bool found = false;
    for (const DrawnText& t : shown) found = found || t.text.rfind(text, 0) == 0;
    EXPECT_TRUE(found) << "\"" << text << "\" is not on the screen";
  }

  for (const DrawnText& t : shown)
    for (const InkBox& b : t.glyphs)
      EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= width && b.y1 <= height)
          << Describe(t) << " leaves the " << width << " x " << height << " screen";

  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (shown[i].text == shown[j].text) continue;  // a text and its shadow
      bool touch = false;
      for (const InkBox& a : shown[i].glyphs)
        for (const InkBox& b : shown[j].glyphs) touch = touch || Collide(a, b);
      EXPECT_FALSE(touch) << Describe(shown[i]) << " runs into " << Describe(shown[j]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, TextFit, ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kResolutions)),
    [](const testing::TestParamInfo<TextFit::ParamType>& info) {
      const Resolution& r = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + "At" + std::to_string(r.width) + "x" +
             std::to_string(r.height);
    });

}  // namespace
