#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/draw_helpers.h"
#include "engine/flow_state.h"
#include "engine/frame.h"
#include "engine/game_hooks.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "tests/support/headless.h"

namespace {

struct FrameTest : ::testing::Test {
  void SetUp() override {
    UseHeadlessPlatform();
    SetDefaultSettings();
    FrameState& f = Frame();
    f.messages.clear();
    f.dropFrame = 0;
    f.drawLimit[1] = 5;
    f.drawLimit[2] = 2;
    f.drawLimit[3] = 0;
    image = CreateImage(16, 16, 1, 0);
  }
  void TearDown() override { FreeImage(image); }
  Image image = 0;
};

}  // namespace

TEST_F(FrameTest, SlowSystemDrawsAndPresentsEverySecondFrame) {
  ::Setup().settings[kSetSlowSystem] = 1;
  for (int frame = 0; frame < 6; ++frame) {
    bool dropped = Frame().dropFrame == 1;
    long flipsBefore = FlipCount();
    BeginFrame(1);
    for (int i = 0; i < 3; ++i) DrawSprite(image, 10, 10, 0, 1);
    EXPECT_EQ(Frame().drawCount[1], dropped ? 0 : 3) << "frame " << frame;
    EndFrame(0);
    EXPECT_EQ(FlipCount() - flipsBefore, dropped ? 0 : 1) << "frame " << frame;
  }
  ::Setup().settings[kSetSlowSystem] = 0;
}

TEST_F(FrameTest, BudgetsCapEachCounterAndBeginFrameResetsThem) {
  BeginFrame(1);
  for (int i = 0; i < 9; ++i) DrawSprite(image, 0, 0, 0, 1);
  for (int i = 0; i < 9; ++i) DrawGlowSprite(image, 0, 0, 0, 0, 1.1f, 0.5f);
  for (int i = 0; i < 9; ++i) DrawSprite(image, 0, 0, 0, 3);
  EXPECT_EQ(Frame().drawCount[1], 5);
  EXPECT_EQ(Frame().drawCount[2], 2);
  EXPECT_EQ(Frame().drawCount[3], 0);  // a zero budget draws no particle at all
  BeginFrame(1);
  EXPECT_EQ(Frame().drawCount[1], 0);
  EXPECT_EQ(Frame().drawCount[2], 0);
}

TEST_F(FrameTest, DrawGlowSpriteRestoresTheDrawingState) {
  SetScaleXY(2, 3);
  SetAlpha(0.5f);
  SetBlendKind(1);
  BeginFrame(1);
  DrawGlowSprite(image, 0, 0, 0, 0, 1.1f, 0.8f);
  float sx, sy;
  GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 2);
  EXPECT_FLOAT_EQ(sy, 3);
  EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
  EXPECT_EQ(GetBlend(), AlphaBlend);
  ResetDrawState();
}

TEST_F(FrameTest, SetColourAlphaClampsWhatItIsGiven) {
  struct Case {
    float r, g, b;
    bool withAlpha;
    float a;
    int wantR, wantG, wantB;
    float wantAlpha;  // the alpha before the call is 0.7
  } cases[] = {
      {300, -5, 127.9f, true, 0.5f, 255, 0, 127, 0.5f},
      {10, 20, 30, false, 0, 10, 20, 30, 0.7f},
      {0, 0, 0, true, 1.5f, 0, 0, 0, 1},
      {255, 255, 255, true, -0.01f, 255, 255, 255, 0},  // a dying ember fades to nothing
  };
  for (const Case& c : cases) {
    SetAlpha(0.7f);
    if (c.withAlpha) {
      SetColourAlpha(c.r, c.g, c.b, c.a);
    } else {
      SetColourAlpha(c.r, c.g, c.b);
    }
    int r, g, b;
    GetColor(r, g, b);
    const std::string row = "colour " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                            std::to_string(c.b) + " alpha " +
                            (c.withAlpha ? std::to_string(c.a) : "omitted");
    EXPECT_EQ(r, c.wantR) << row;
    EXPECT_EQ(g, c.wantG) << row;
    EXPECT_EQ(b, c.wantB) << row;
    EXPECT_FLOAT_EQ(GetAlpha(), c.wantAlpha) << row;
  }
  ResetDrawState();
}

TEST_F(FrameTest, MessagesLiveExactly180Frames) {
  AddMessage("first", 1);
  for (int i = 0; i < 100; ++i) EndFrame(0);
  AddMessage("second", 1);
  ASSERT_EQ(Frame().messages.size(), 2u);
  for (int i = 0; i < 79; ++i) EndFrame(0);
  ASSERT_EQ(Frame().messages.size(), 2u);
  EndFrame(0);  // the 180th frame of the first message
  ASSERT_EQ(Frame().messages.size(), 1u);
  EXPECT_EQ(Frame().messages.front().txt, "second");
  EXPECT_EQ(Frame().messages.front().tick, 80);
}

// The frame period on a clock and a presentation cost the test controls:
// presenting is counted in the wait, so 2 ms and 8 ms flips both keep the
// 1000/60 ms beat; a frame whose work alone overruns it is not padded beyond
// the one Delay(1) every frame makes; frames that end early (a free flip, or
// nothing to do at all) wait for the beat too. The overlay's rate is the
// frames presented in the last second.
TEST_F(FrameTest, PacingCountsWhatPresentingCosts) {
  struct Case {
    int workMs, presentMs;
    double periodMs;
    int fps;
  } cases[] = {{0, 2, 1000.0 / 60, 60},
               {3, 8, 1000.0 / 60, 60},
               {25, 2, 25 + 1 + 2, 36},
               {0, 0, 1000.0 / 60, 60},
               {1, 1, 1000.0 / 60, 60}};
  for (const Case& c : cases) {
    SetVirtualPresentCost(c.presentMs);
    auto frame = [&] {
      BeginFrame(1);
      AdvanceVirtualClock(c.workMs);
      EndFrame(0);
    };
    for (int i = 0; i < 30; ++i) frame();  // the cost estimate and the rate settle
    const int began = PeekMilliSecs();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR((PeekMilliSecs() - began) / 60.0, c.periodMs, 0.02)
        << "work " << c.workMs << " ms, present " << c.presentMs << " ms";
    EXPECT_EQ(Frame().fpsShown, c.fps) << "work " << c.workMs << " ms, present " << c.presentMs;
  }
  SetVirtualPresentCost(0);
}

// What the overlay shows is what the player sees: the frames presented in
// the last second, not an average of each frame's own rate (frames of 17
// and 31 ms average 46 a second that way, while 42 reach the screen), and
// in slow-system mode only the frames presented.
TEST_F(FrameTest, TheOverlayCountsTheFramesPresented) {
  struct Case {
    bool slow;
    int workEveryOtherMs;
  } cases[] = {{false, 30}, {true, 0}, {true, 20}};
  for (const Case& c : cases) {
    ::Setup().settings[kSetSlowSystem] = c.slow ? 1 : 0;
    int n = 0;
    auto frame = [&] {
      BeginFrame(1);
      if (++n % 2 == 0) AdvanceVirtualClock(c.workEveryOtherMs);
      EndFrame(0);
    };
    for (int i = 0; i < 120; ++i) frame();
    const long flips = FlipCount();
    const int began = PeekMilliSecs();
    for (int i = 0; i < 240; ++i) frame();
    const double presented = (FlipCount() - flips) * 1000.0 / (PeekMilliSecs() - began);
    EXPECT_NEAR(Frame().fpsShown, presented, 1.0) << "slow " << c.slow << ", work " << c.workEveryOtherMs;
  }
  ::Setup().settings[kSetSlowSystem] = 0;
}

TEST_F(FrameTest, PresentationThatVariesKeepsTheBeat) {
  // Presenting costs 8 ms, but every seventh frame 11: that frame ends 3 ms
  // past the beat, and the next ones, allowing for 11, end early. Together
  // they still hold sixty a second.
  int n = 0;
  auto frame = [&] {
    SetVirtualPresentCost(++n % 7 == 0 ? 11 : 8);
    BeginFrame(1);
    AdvanceVirtualClock(3);
    EndFrame(0);
  };
  for (int i = 0; i < 28; ++i) frame();
  const int began = PeekMilliSecs();
  for (int i = 0; i < 70; ++i) frame();
  EXPECT_NEAR((PeekMilliSecs() - began) / 70.0, 1000.0 / 60, 0.02);
  EXPECT_EQ(Frame().fpsShown, 60);
  SetVirtualPresentCost(0);
}

// One dear presentation (the window system busy for a moment) is one late
// frame, and the frames after it catch the beat up without waiting: thirty
// frames still take thirty beats, and none is held back, which the player
// would see as a second stutter. A stall longer than four beats is made up
// for four beats only.
TEST_F(FrameTest, AHitchIsOneLateFrameAndTheBeatIsCaughtUp) {
  struct Case {
    int hitchMs;
    double lostMs;  // what thirty frames take beyond thirty beats
  } cases[] = {{25, 0}, {40, 0}, {60, 0},
               // presented from 2 ms before its beat, it ends 198 ms behind
               {200, 198 - 4 * 1000.0 / 60}};
  for (const Case& c : cases) {
    std::vector<int> periods;
    for (int i = 0; i < 10; ++i) {  // settle on the beat
      BeginFrame(1);
      AdvanceVirtualClock(3);
      EndFrame(0);
    }
    const int began = PeekMilliSecs();
    for (int i = 0; i < 30; ++i) {
      SetVirtualPresentCost(i == 10 ? c.hitchMs : 1);
      const int frameBegan = PeekMilliSecs();
      BeginFrame(1);
      AdvanceVirtualClock(3);
      EndFrame(0);
      periods.push_back(PeekMilliSecs() - frameBegan);
    }
    const int late = static_cast<int>(
        std::count_if(periods.begin(), periods.end(), [](int ms) { return ms > 18; }));
    EXPECT_EQ(late, 1) << "hitch " << c.hitchMs << " ms";
    EXPECT_NEAR(PeekMilliSecs() - began, 30 * 1000.0 / 60 + c.lostMs, 1.5) << "hitch " << c.hitchMs << " ms";
  }
  SetVirtualPresentCost(0);
}

// The frame reaches the game only through the hooks the program's top
// registers, in the order of a frame's work; with none it still runs.
TEST_F(FrameTest, EndFrameCallsTheGameHooksInTheFramesOrder) {
  static std::string calls;
  const GameHooks wired = Hooks();
  auto askEverything = [] {
    InputEvent escape;
    escape.type = InputEventType::KeyDown;
    escape.code = 27;
    PostInputEvent(escape);
    InputEvent close;
    close.type = InputEventType::Close;
    PostInputEvent(close);
  };
  Flow().gameState = 1;
  Hooks() = GameHooks{};
  askEverything();
  EXPECT_EQ(EndFrame(0), 0);

  Hooks().drawScorePopUps = [] { calls += "popups "; };
  Hooks().drawSettingsPanel = [] { calls += "settings "; };
  Hooks().pauseMenu = [] { calls += "pause "; return 99; };
  Hooks().updateMusic = [] { calls += "music "; };
  Hooks().closeProgram = [] { calls += "close "; };
  calls.clear();
  Flow().gameState = 0;
  EndFrame(0);
  EXPECT_EQ(calls, "popups settings music ");
  calls.clear();
  Flow().gameState = 1;
  askEverything();
  EXPECT_EQ(EndFrame(0), 99);
  EXPECT_EQ(calls, "popups pause settings music close ");
  Flow().gameState = 0;
  Hooks() = wired;
}
