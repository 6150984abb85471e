// The one way out of the program: everything the player cares about is saved
// first, so whatever happens on the feedback page afterwards loses nothing.
#include "scores/closing.h"

#include <csignal>
#include <string>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/services/log.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/quit_signal.h"
#include "engine/setup_file.h"
#include "scores/best_times.h"
#include "scores/controls.h"
#include "scores/score_file.h"

namespace {

constexpr int kPageWidth = 640, kPageHeight = 480;

bool AltF4Held() { return KeyDown(115) && (KeyDown(164) || KeyDown(165)); }

// Any key that can have closed the program: F4, either Alt, or the title's Escape.
// All of them must be up, or the one still held would end the page at once.
bool ClosingKeyHeld() { return KeyDown(115) || KeyDown(164) || KeyDown(165) || KeyDown(27); }

void DrawFeedbackPage() {
  Cls();
  SetColourAlpha(0, 0, 80, 1);
  DrawRect(0, 0, kPageWidth, kPageHeight);

  // The page uses the shared assets at their unscaled sizes.
  ChangeDir("../");
  ChangeDir("Common/");
  Assets().fontScaleA = Assets().fontScaleB = 1;
  LoadFonts(1, 1);

  SetBlendKind(1);
  SetColourAlpha(255, 255, 255, 1);
  AutoMidHandle(false);
  Image logo = LoadImage("logo.png", kImageFiltered);
  Image grellow = LoadImage("Grellow.png", kImageFiltered);
  SetScaleXY(0.5f);
  if (logo != 0) DrawImage(logo, 0, 0, 0);
  if (grellow != 0) DrawImage(grellow, 384, 224, 0);
  SetScaleXY(1);

  SetColourAlpha(0, 0, 0, 0.8f);
  SetImageFont(Assets().fonts[6]);
  DrawTextAligned(2, 222, "Thanks for Playing", 0, 0);
  SetImageFont(Assets().fonts[7]);
  DrawTextAligned(52, 286, "Send Feedback!", 0, 0);
  SetColourAlpha(255, 255, 255, 1);
  SetImageFont(Assets().fonts[6]);
  DrawTextAligned(0, 220, "Thanks for Playing", 0, 0);
  SetImageFont(Assets().fonts[7]);
  // 10 pixels lower than the heading's own spacing would put it, below its baseline.
  DrawTextAligned(50, 284, "Send Feedback!", 0, 0);

  SetColourAlpha(180, 255, 255, 1);
  SetImageFont(Assets().fonts[8]);
  DrawTextAligned(320, 4, "This Game is Free", 0, 0);
  SetImageFont(Assets().fonts[9]);
  const struct {
    int y;
    const char* text;
  } lines[] = {{44, "I do not ask for money."},
               {64, "I create these games for fun."},
               {84, "All I ask is that players send some feedback."},
               {104, "A comment, an email, a vote."},
               {134, "Do the right thing."},
               {164, "Support Homebrew games by"},
               {184, "saying thanks to their developers."}};
  for (const auto& line : lines) DrawTextAligned(270, line.y, line.text, 0, 0);
  Flip(-1);

  if (logo != 0) FreeImage(logo);
  if (grellow != 0) FreeImage(grellow);
}

// Steps of the closing after the saves: the page in a 640 x 480 window (the
// open one, resized and out of full screen), until any input.
void ShowFeedbackPage() {
  if (!OpenGraphics(kPageWidth, kPageHeight, 0, 60)) return;
  SetVirtualResolution(kPageWidth, kPageHeight);
  // A close request ends the waits all the same.
  bool closeRequested = false;
  while (ClosingKeyHeld() && !closeRequested) {
    IdleWait();
    closeRequested = AppTerminate() != 0;
  }
  DrawFeedbackPage();
  while (!closeRequested && !MouseDown(1) && !MouseDown(2) && ScanInput() == 0 && !AltF4Held()) {
    IdleWait();
    closeRequested = AppTerminate() != 0;
  }
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

}  // namespace

void CloseProgram() {
  ShowMouse();
  SaveSetup();
  SaveScores(kClosingLockWaitMs);  // the last chance: worth a wait for another copy
  SaveBestTimes(kClosingLockWaitMs);
  const int signal = QuitSignal();
  if (signal != 0) WriteLog("Asked to end by " + SignalName(signal));
  WriteLog("Closing Up");
  WriteLog("");
  WriteLog("Bye!");
  WriteLog("");
  WriteLog("Play again, soon!!");

  // Ended by the system (a logout, kill, Ctrl+C): nobody is there to answer
  // the page, and the process must be gone at once.
  if (signal == 0) ShowFeedbackPage();
  CloseGraphics();
  CloseLog();
  throw ProgramExit{0};
}
