// The engine test: draws 500, 1000, 1500 ... sprites for eight frames each
// until a level's rate drops below the target, then sets the sprite, glow
// and particle budgets from the best load that held it. A machine that cannot
// hold even 2500 sprites gets the floors and the slow-system mode.
#include "engine/engine_test.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/log.h"
#include "engine/replay.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "engine/setup_file.h"

namespace {

const int kFirstLoad = 500, kLoadStep = 500, kLastLoad = 20000;
const int kFramesPerLoad = 8;
const int kSlowTarget = 30;

struct EngineTestState {
  std::function<void(int)> frameHook;
  int framesDrawn = 0;  // by the run in progress
};
EngineTestState& TestState() {
  static EngineTestState state;
  return state;
}

// A level holds the rate when its frames cost no more than a frame at
// target - 2 may last. What a frame costs says what the machine can do; how
// long frames lasted says as much about the other programs running, and the
// beat leaves no slack to tell the two apart. The work is counted in CPU time
// (the driver's rasterising included), the middle of the level's frames; the
// presentation as long as the quickest of them took, since other programs
// only ever make it take longer.
bool LevelHolds(std::vector<double> workMs, const std::vector<double>& presentMs, int target) {
  std::sort(workMs.begin(), workMs.end());
  const size_t n = workMs.size();
  const double work = (workMs[(n - 1) / 2] + workMs[n / 2]) / 2;
  const double present = *std::min_element(presentMs.begin(), presentMs.end());
  return work + present <= 1000.0 / (target - 2);
}

void DrawTestFrame(int count, int spriteScale) {
  const GraphicsState& g = Gfx();
  const AssetState& a = Assets();
  BeginFrame(1);
  DrawBlueStripes();
  ResetDrawState();
  SetScaleXY(1.5f);
  DrawImage(a.imgLogo, g.screenWidth * 0.3f, g.screenHeight * 0.3f, 0);
  DrawImage(a.imgCommunityLogo, g.screenWidth * 0.7f, g.screenHeight * 0.7f, 0);
  SetScaleXY(1);
  // Black at alpha 0: they cost drawing time but never show. Colour and
  // scale are the same for every sprite, so they are set once; only the
  // angle changes from one to the next.
  SetColourAlpha(0, 0, 0, 0);
  SetScaleXY(static_cast<float>(spriteScale));
  for (int i = 0; i <= count; ++i) {
    SetAngle(static_cast<float>(Rand(1, 360)));
    int x = Rand(1, g.screenWidth);
    int y = Rand(1, g.screenHeight);
    DrawImage(a.imgIconsCrisp, static_cast<float>(x), static_cast<float>(y), 0);
  }
  if (TestState().frameHook) TestState().frameHook(count);
  ++TestState().framesDrawn;
  EndFrame(0);
}

// A replay runs as many frames as the recorded test did, so that every input
// event meets the frame it met in the recording; they are blank and not
// paced, so a watched replay starts at once.
void ReplayTest(const EngineTestOutcome& outcome) {
  FrameState& f = Frame();
  WriteLog("Starting Engine Test");
  WriteLog("Replaying the recorded result of " + std::to_string(outcome.frames) + " frames");
  FastForward(true);
  for (int frame = 0; frame < outcome.frames; ++frame) {
    BeginFrame(1);
    EndFrame(0);
  }
  FastForward(false);
  WriteLog("Test Complete");
  WriteLog("");
  WriteLog("Engine Test Results");
  WriteLog("");
  WriteLog("\tMain sprites : " + std::to_string(outcome.limits[1]));
  WriteLog("\tGlowy Sprites : " + std::to_string(outcome.limits[2]));
  WriteLog("\tParticles : " + std::to_string(outcome.limits[3]));
  WriteLog("");
  for (int i = 1; i <= 3; ++i) f.drawLimit[i] = outcome.limits[i];
  Setup().settings[kSetSlowSystem] = outcome.slowSystem;
  f.overlayOn = 0;
}

}  // namespace

void SetEngineTestFrameHook(std::function<void(int count)> hook) {
  TestState().frameHook = std::move(hook);
}

EngineBudgets EngineTestBudgets(int bestCount, int target) {
  EngineBudgets r;
  r.target = target;
  // Integer forms of 40 % and 20 %, truncating as the conversion of the product would.
  r.logged[1] = bestCount * 2 / 5;
  r.logged[2] = bestCount * 2 / 5;
  r.logged[3] = bestCount / 5;
  for (int i = 1; i <= 3; ++i) r.limits[i] = r.logged[i];
  if (r.limits[1] < 1000) {
    r.limits[1] = 1000;
    r.target = kSlowTarget;
    r.slowSystem = true;
  }
  if (r.limits[2] < 500) r.limits[2] = 500;
  if (r.limits[3] < 250) r.limits[3] = 250;
  return r;
}

void EngineTest(int targetFps, int spriteScale) {
  FrameState& f = Frame();
  int* settings = Setup().settings;
  f.overlayOn = 0;
  const long startFrame = FlipsSoFar();
  EngineTestOutcome outcome;
  if (ReplayEngineTestOutcome(outcome)) {
    ReplayTest(outcome);
    RecordEngineTestOutcome(outcome, startFrame);
    return;
  }
  TestState().framesDrawn = 0;
  int target = settings[kSetSlowSystem] == 1 ? kSlowTarget : targetFps;
  f.drawLimit[1] = 500;
  f.drawLimit[2] = 500;
  f.drawLimit[3] = 250;
  int bestCount = 0;

  WriteLog("Starting Engine Test");
  WriteLog("Aiming for " + std::to_string(target) + "," + std::to_string(spriteScale));
  for (int count = kFirstLoad; count <= kLastLoad; count += kLoadStep) {
    std::vector<double> work, present;
    for (int frame = 0; frame < kFramesPerLoad; ++frame) {
      DrawTestFrame(count, spriteScale);
      work.push_back(f.workMs);
      present.push_back(f.presentCostMs);
    }
    // The first level only warms up: it neither counts nor stops the test.
    if (count == kFirstLoad) continue;
    if (!LevelHolds(work, present, target)) break;
    bestCount = count;
  }
  WriteLog("Test Complete");

  EngineBudgets r = EngineTestBudgets(bestCount, target);
  WriteLog("");
  WriteLog("Engine Test Results");
  WriteLog("");
  WriteLog("\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second");
  WriteLog("\tMain sprites : " + std::to_string(r.logged[1]));
  WriteLog("\tGlowy Sprites : " + std::to_string(r.logged[2]));
  WriteLog("\tParticles : " + std::to_string(r.logged[3]));
  WriteLog("");
  for (int i = 1; i <= 3; ++i) f.drawLimit[i] = r.limits[i];
  if (r.slowSystem) settings[kSetSlowSystem] = 1;
  if (r.target == kSlowTarget) WriteLog("Settings Overwritten, Set to Default Lower Limits at 30fps.");
  WriteLog("");
  f.overlayOn = 0;

  outcome.frames = TestState().framesDrawn;
  for (int i = 1; i <= 3; ++i) outcome.limits[i] = f.drawLimit[i];
  outcome.slowSystem = settings[kSetSlowSystem];
  RecordEngineTestOutcome(outcome, startFrame);
}
