#include "scores/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/frame.h"
#include "engine/flow/main_flow.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "tests/scores/scripted.h"

namespace {

// Runs the menu under a script counted from its opening.
int PauseWith(const std::string& script) {
  ScratchGameFolder folder;
  ScriptFromNow(script);
  Flow().gameState = 2;  // as EndFrame sets it while the menu runs
  const int answer = PauseMenu();
  Flow().gameState = 0;
  return answer;
}

}  // namespace

TEST(PauseMenu, HeldDownMovesOnceAndFireChooses) {
  // Down held for four frames moves one item, not four.
  EXPECT_EQ(PauseWith("1 press Down\n5 release Down\n7 press Space\n9 release Space"), 99);
  // Two separate presses move twice.
  EXPECT_EQ(PauseWith("1 press Down\n2 release Down\n3 press Down\n4 release Down\n"
                      "6 press Space\n8 release Space"),
            1);
}

TEST(PauseMenu, UpAndDownWrapAround) {
  EXPECT_EQ(PauseWith("1 press Up\n2 release Up\n4 press Space\n6 release Space"), 99);
  EXPECT_EQ(PauseWith("1 press Up\n2 release Up\n3 press Up\n4 release Up\n"
                      "6 press Space\n8 release Space"),
            1);
}

TEST(PauseMenu, FireHeldAtOpeningMustBeReleasedFirst) {
  // Were the latch clear at first, the held Space would choose "Continue" at once.
  EXPECT_EQ(PauseWith("0 press Space\n3 release Space\n5 press Down\n6 release Down\n"
                      "8 press Space\n10 release Space"),
            99);
}

TEST(PauseMenu, EscapeWaitsForReleaseThenAnswersForTheHighlight) {
  EXPECT_EQ(PauseWith("0 press Escape\n1 release Escape\n4 press Escape\n6 release Escape"), 1);
  EXPECT_EQ(PauseWith("0 press Escape\n1 release Escape\n3 press Down\n4 release Down\n"
                      "6 press Escape\n8 release Escape"),
            99);
}

TEST(PauseMenu, LosingFocusPausesThePlayInSlowSystemModeToo) {
  // Events arrive with the flips, which slow-system mode makes only on every
  // second frame; the frame after is a dropped one and must not lose them.
  ScratchGameFolder folder;
  ::Setup().settings[kSetSlowSystem] = 1;
  Frame().dropFrame = 0;
  Flow().gameState = 1;
  ScriptFromNow("1 focuslost\n8 press Space\n10 release Space");
  int paused = 0;
  for (int frame = 0; frame < 20; ++frame) {
    BeginFrame(1);
    if (EndFrame(0) == 1) paused++;  // the menu ran and "Continue" was chosen
  }
  Flow().gameState = 0;
  ::Setup().settings[kSetSlowSystem] = 0;
  EXPECT_EQ(paused, 1);
}

TEST(PauseMenu, APadWithNothingBoundWorksIt) {
  const struct {
    const char* what;
    const char* script;
    int answer;
  } cases[] = {
      {"Start held at the opening is let go first; d-pad down, then A",
       "0 joy 0 button 7 down\n2 joy 0 button 7 up\n4 joy 0 hat 0.5\n5 joy 0 hat -1\n"
       "7 joy 0 button 0 down\n9 joy 0 button 0 up",
       99},
      {"the stick down twice wraps back to Continue",
       "1 joy 0 axis Y 1\n2 joy 0 axis Y 0\n3 joy 0 axis Y 1\n4 joy 0 axis Y 0\n"
       "6 joy 0 button 0 down\n8 joy 0 button 0 up",
       1},
      {"B backs out to the play, whatever is highlighted",
       "1 joy 0 hat 0.5\n2 joy 0 hat -1\n4 joy 0 button 1 down\n6 joy 0 button 1 up", 1},
      {"Start again answers as Escape does",
       "1 joy 0 hat 0.5\n2 joy 0 hat -1\n4 joy 0 button 7 down\n6 joy 0 button 7 up", 99},
  };
  const SetupState setup = ::Setup();
  SetDefaultSettings();
  for (const auto& c : cases) EXPECT_EQ(PauseWith(c.script), c.answer) << c.what;
  ::Setup() = setup;
  ResetInput();
}
