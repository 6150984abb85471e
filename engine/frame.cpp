// The frame routine: BeginFrame/EndFrame and the on-screen messages.
#include "engine/frame.h"

#include "engine/assets.h"
#include "engine/channels.h"
#include "engine/draw_helpers.h"
#include "engine/flow_state.h"
#include "engine/game_hooks.h"
#include "engine/graphics_mode.h"
#include "engine/pacing.h"
#include "engine/screenshot.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/memory.h"
#include "engine/setup_file.h"

namespace {

constexpr int kTab = 9, kEscape = 27, kF4 = 115, kF11 = 122, kF12 = 123, kLAlt = 164,
              kRAlt = 165;

// Re-applies the volume settings to every channel, so changes made in the
// settings panel reach sounds that are already playing.
void RefreshVolumes() {
  const int* s = Setup().settings;
  int v = s[kSetMusicVolume] * s[kSetMasterVolume] / 100;
  ChannelTable& ch = Channels();
  for (int i = 0; i <= 256; ++i) {
    if (i == 20) v = s[kSetSoundVolume] * s[kSetMasterVolume] / 100;
    if (!ch.slot[i]) continue;
    if (!ChannelPlaying(ch.slot[i])) {
      ch.slot[i] = 0;
      continue;
    }
    SetChannelVolume(ch.slot[i], v / 100.0f);
  }
}

// Opens the pause menu over a play and keeps the play's clock still meanwhile.
int RunPauseMenu() {
  FlowState& flow = Flow();
  flow.gameState = 2;
  int began = MilliSecs();
  int answer = Hooks().pauseMenu();
  flow.gameState = 1;
  flow.gameStartTime += MilliSecs() - began;
  return answer;
}

void DrawOverlay() {
  FrameState& f = Frame();
  AssetState& a = Assets();
  // The lines stand 20 pixels apart: the text keeps the size it has unenlarged.
  SetScaleXY(1.5f / a.fontScaleA);
  DrawText(std::to_string(f.fpsShown), 2, 2);
  SetScaleXY(1.5f / a.fontScaleB);
  SetImageFont(a.fonts[2]);
  DrawText("Collection : " + std::to_string(f.gcCollected), 2, 40);
  DrawText("Used Memory : " + std::to_string(GCMemAlloced()), 2, 60);
  DrawText("Drawn Images : " + std::to_string(f.drawCount[1]) + "/" +
               std::to_string(f.drawLimit[1]),
           2, 80);
  DrawText("Drawn Glow : " + std::to_string(f.drawCount[2]) + "/" +
               std::to_string(f.drawLimit[2]),
           2, 100);
  DrawText("Drawn Particles : " + std::to_string(f.drawCount[3]) + "/" +
               std::to_string(f.drawLimit[3]),
           2, 120);
  DrawText("Hit F12 to remove this", 2, 150);
  SetScaleXY(1.5f);
}

}  // namespace

void WaitForTheBeat(FrameState& f, bool present) {
  // What is drawn goes to the driver first: a software rasteriser draws it
  // during the wait instead of after it.
  if (present) SubmitDrawing();
  const long long waitEnd = PaceWaitEnd(f.pace, f.frameStart, present);
  do {
    Delay(1);
  } while (3LL * MilliSecs() < waitEnd);
}

void PresentOnTheBeat(FrameState& f, bool present, bool shotWanted) {
  int presentMs = -1;
  // The picture is this frame's own: its flip shows the notice while the
  // file is written, and no extra flip puts a replay's script out of step.
  const Pixmap shot = present && shotWanted ? GrabScreenshot() : 0;
  // The precise clock: reading it never counts as a loop waiting on a virtual clock.
  const double work = WorkMilliSecs(), before = PreciseMilliSecs();
  if (present) {
    Flip(0);
    presentMs = static_cast<int>(PreciseMilliSecs() - before + 0.5);
  }
  // What the frame cost: its work (the driver's rasterising during the wait
  // included, the waiting itself not) and its presentation.
  f.workMs = work - f.workStart;
  f.presentCostMs = PreciseMilliSecs() - before;
  if (shot) SaveScreenshot(shot);

  f.frameMs = MilliSecs() - f.frameStart;
  int began = f.frameStart;
  f.frameStart = MilliSecs();
  f.workStart = WorkMilliSecs();
  PaceFrameEnd(f.pace, began, f.frameStart, presentMs);
  // The rate the player sees: frames presented in the last second, smoothed
  // in fractions (whole numbers would settle below a steady rate approached
  // from below).
  if (present) NotePresent(f.pace, f.frameStart);
  f.pace.rate = (PresentsInLastSecond(f.pace, f.frameStart) + 2 * f.pace.rate) / 3;
  f.fpsAverage = static_cast<int>(f.pace.rate + 0.05);
  f.fpsShown = f.fpsAverage;
}

FrameState& Frame() {
  static FrameState state;
  return state;
}

void BeginFrame(int clear) {
  if (clear == 1) Cls();
  for (int i = 1; i <= 10; ++i) Frame().drawCount[i] = 0;
}

void AddMessage(const std::string& text, int c) {
  ment m;
  m.txt = text;
  m.c = c;
  Frame().messages.push_back(m);
}

void DrawMessages() {
  FrameState& f = Frame();
  float y = Gfx().screenHeight - 16;
  SetScaleXY(1);
  SetImageFont(Assets().fonts[3]);
  for (auto it = f.messages.begin(); it != f.messages.end();) {
    it->tick += 1;
    bool fresh = it->tick < 60;
    if (fresh) {
      SetColourAlpha(255, 255, 0, 0.7f);
    } else {
      SetColourAlpha(0, 0, 0, 0.7f);
    }
    DrawRect(0, y, TextWidth(it->txt), TextHeight());
    if (fresh) {
      SetColourAlpha(0, 0, 0, 1);
    } else {
      SetColourAlpha(255, 255, 255, 1);
    }
    DrawText(it->txt, 0, y);
    y -= 14;
    if (it->tick >= 180) {
      it = f.messages.erase(it);
    } else {
      ++it;
    }
  }
}

int EndFrame(int showPointer) {
  FrameState& f = Frame();
  const GameHooks& hooks = Hooks();
  const int* settings = Setup().settings;
  bool slow = settings[kSetSlowSystem] == 1;
  int answer = 0;
  bool shotWanted = false;

  RefreshVolumes();
  if (hooks.drawScorePopUps) hooks.drawScorePopUps();
  if (KeyHit(kTab)) {
    f.settingsOpen = 1 - f.settingsOpen;
    SaveSetup();
  }
  if (f.dropFrame == 1) f.gcCollected = GCCollect();
  if (!(slow && f.dropFrame == 1)) {
    // Taken below, from the finished frame with everything drawn on top.
    shotWanted = KeyHit(kF11) > 0;
    // A player who switches away expects the game to wait for him. The request
    // is taken only here: a dropped frame must leave it for the next one.
    const bool focusLost = FocusLost() == 1;
    const bool padPause = hooks.padPauseDown && hooks.padPauseDown();
    if ((KeyDown(kEscape) || padPause || focusLost) && Flow().gameState == 1 && hooks.pauseMenu)
      answer = RunPauseMenu();
  }
  if (hooks.drawSettingsPanel) hooks.drawSettingsPanel();

  ResetDrawState();
  SetScaleXY(1.5f);
  SetImageFont(Assets().fonts[1]);
  if (KeyHit(kF12)) f.overlayOn = 1 - f.overlayOn;
  if (f.overlayOn == 1) DrawOverlay();
  if (showPointer == 1 || f.settingsOpen == 1)
    DrawImage(Assets().imgIcons, VirtualMouseX() + 12, VirtualMouseY() + 12, 63);

  f.prevMouseX = f.mouseX;
  f.prevMouseY = f.mouseY;
  f.mouseX = static_cast<int>(VirtualMouseX());
  f.mouseY = static_cast<int>(VirtualMouseY());
  f.mouseHit1 = MouseHit(1);
  f.mouseHit2 = MouseHit(2);

  const bool present = !slow || f.dropFrame == 0;
  WaitForTheBeat(f, present);
  if (hooks.updateMusic) hooks.updateMusic();
  UpdateAudio();
  DrawMessages();
  PresentOnTheBeat(f, present, shotWanted);
  f.dropFrame = 1 - f.dropFrame;

  const bool closeAsked = (KeyDown(kF4) && (KeyDown(kLAlt) || KeyDown(kRAlt))) || AppTerminate();
  if (closeAsked && hooks.closeProgram) hooks.closeProgram();
  return answer;
}
