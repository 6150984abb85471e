// The results screen: what the play came to, and the time to beat.
#include "scores/results.h"

#include <string>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/services/input.h"
#include "scores/best_times.h"
#include "scores/controls.h"

namespace {

constexpr int kReturn = 13, kSpace = 32;
constexpr int kActionJump = 0, kActionJumpAlt = 10;

const char* const kLivesNames[] = {"5 Lives", "3 Lives", "1 Life"};

void DrawRow(int W, float y, const std::string& label, const std::string& value) {
  DrawTextAligned(W / 2 - 300, y, label, 0, 1);
  DrawTextAligned(W / 2 + 300, y, value, 2, 1);
}

void DrawResults(const PlayResult& r, int W, int H) {
  const AssetState& a = Assets();
  // The play's last frame is gone: a plain backdrop that every text reads on.
  SetColourAlpha(10, 14, 40);
  DrawRect(0, 0, W, H);
  SetColourAlpha(30, 40, 90);
  DrawRect(W / 2 - 340, H / 2 - 300, 680, 600);
  SetColourAlpha(255, 255, 255);
  SetImageFont(a.fonts[6]);
  DrawTextAligned(W / 2, H / 2 - 220, "Results", 1, 1);
  SetImageFont(a.fonts[8]);
  const int option = r.livesOption >= 0 && r.livesOption <= 2 ? r.livesOption : 0;
  DrawRow(W, H / 2 - 110, "Coins", std::to_string(r.coins) + " of " + std::to_string(r.coinsTotal));
  DrawRow(W, H / 2 - 60, "Time", PlayTimeText(r.frames));
  DrawRow(W, H / 2 - 10, "Lives lost", std::to_string(r.livesLost));
  if (r.newBest) SetColourAlpha(255, 255, 0);
  DrawRow(W, H / 2 + 60, std::string("Best time, ") + kLivesNames[option],
          r.bestFrames > 0 ? PlayTimeText(r.bestFrames) : "none yet");
  if (r.newBest) {
    SetImageFont(a.fonts[7]);
    DrawTextAligned(W / 2, H / 2 + 130, "New best time!", 1, 1);
  }
  SetColourAlpha(180, 200, 255);
  SetImageFont(a.fonts[4]);
  DrawTextAligned(W / 2, H / 2 + 240, "Return, Space or Jump to go on", 1, 1);
  ResetDrawState();
}

}  // namespace

bool ResultsConfirmDown() {
  if (KeyDown(kReturn) || KeyDown(kSpace) || MouseDown(1)) return true;
  for (int set = 1; set <= 4; ++set)
    if (ControlDown(kActionJump, set) || ControlDown(kActionJumpAlt, set)) return true;
  return false;
}

void ShowResults(const PlayResult& result) {
  const int W = Gfx().screenWidth, H = Gfx().screenHeight;
  // Jump is often still held as the last coin is taken: it must be let go
  // first, or the screen would be gone before it is seen.
  bool latch = true;
  for (;;) {
    BeginFrame(1);
    ResetDrawState();
    DrawResults(result, W, H);
    const bool down = ResultsConfirmDown();
    const bool confirmed = down && !latch;
    if (!down) latch = false;
    EndFrame(0);
    if (confirmed) return;
  }
}
