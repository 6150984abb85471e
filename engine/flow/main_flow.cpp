// Start-up and the title screen.
#include "engine/flow/main_flow.h"

#include "engine/assets.h"
#include "engine/channels.h"
#include "engine/draw_helpers.h"
#include "engine/flow/game_wiring.h"
#include "engine/flow/music_option.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/options_file.h"
#include "engine/identity.h"
#include "engine/services/log.h"
#include "engine/replay.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/platform.h"
#include "engine/services/quit_signal.h"
#include "engine/services/text.h"
#include "engine/setup_file.h"
#include "engine/timedemo.h"
#include "game/game_images.h"
#include "game/ghost.h"
#include "game/play.h"
#include "scores/best_times.h"
#include "scores/closing.h"
#include "scores/controls.h"
#include "scores/score_board.h"
#include "scores/score_file.h"
#include "settings/panel.h"

namespace {

constexpr int kEscape = 27, kF1 = 112, kF4 = 115, kG = 71;
constexpr const char* kGhostOption = "Ghost";  // its line in "Options.ini"
const std::string kRule = "----------------------------";

}  // namespace

void FillCredits(FlowState& flow) {
  const std::string addresses = kAuthorWebAddress + ", " + kCommunityWebAddress;
  const char* lines[] = {
      "Space Zanku by Tarnwick",
      addresses.c_str(),
      "",
      "Game",
      "C++, SDL2 and OpenGL",
      "Tarnwick's Quarnik Engine",
      "",
      "Graphics",
      "Text: Roboto Condensed, Apache",
      "Titles: Yanone Kaffeesatz, OFL",
      "Counter: IBM 3270, BSD/OFL",
      "Other graphics: Tarnwick",
      "",
      "Sound",
      "Music: Quarnik sequencer",
      "Effects: Tarnwick",
      "",
      "Velmo Vorerod: its owner",
      "No Harm Intended",
  };
  int i = 1;
  for (const char* line : lines) flow.credits[i++] = line;
  flow.creditCount = i;
}

namespace {

void WriteBanner() {
  WriteLog("Tarnwick's Quarnik Engine");
  WriteLog(kRule);
  WriteLog("Week #" + std::to_string(gameNumber));
  WriteLog(kRule);
  WriteLog(WindowTitle());
  WriteLog(kRule);
  WriteLog("");
  WriteLog("Loading");
}

void SelectAudioDriver(const std::vector<std::string>& drivers) {
  WriteLog("Setting Audio Driver");
  int index = Setup().settings[kSetAudioDriver];
  if (index >= 0 && index < static_cast<int>(drivers.size())) {
    const std::string& name = drivers[index];
    if (AudioDriverExists(name)) {
      if (Upper(Left(name, 6)) != "OPENAL") {
        SetAudioDriver(name);
      } else if (EnableOpenALAudio()) {
        SetAudioDriver(name);
      }
    }
  }
  WriteLog("\tAudio Driver : " + CurrentAudioDriver());
  WriteLog("Set Audio Driver");
  WriteLog("");
}

// Horizontal bands, blue fading to green below the middle.
void DrawTitleBackground(int w, int h) {
  int v = 100;
  for (int y = 0; y <= h; y += 10) {
    v = v + 1 > 255 ? 255 : v + 1;
    bool lower = y > h / 2 + 100;
    if (lower) {
      SetColourAlpha(v / 4, v, v / 4);
    } else {
      SetColourAlpha(0, v / 2, v);
    }
    DrawRect(0, y, w, 10);
    if (lower) v -= 2;
  }
}

void DrawCredits(const FlowState& flow, int slide, int h) {
  bool wide = Gfx().chosenWidth >= 900;
  int panelW = wide ? 320 : 416;
  int step = wide ? 10 : 13;
  int pitch = wide ? 20 : 22;  // the enlarged font needs 22 pixels a line
  SetColourAlpha(0, 0, 0, 0.6f);
  DrawRect(10 - panelW + slide * step, h - 430, panelW, 422);
  SetColourAlpha(255, 255, 255, 1);
  for (int i = 1; i <= flow.creditCount; ++i)
    DrawTextAligned((panelW / 2 + 5) - panelW + slide * step, h - 428 + pitch * (i - 1),
                    flow.credits[i], 1, 0);
}

void DrawOptionTexts(const FlowState& flow) {
  if (flow.flamesOn == 0) {
    DrawOptionLines("[F4] Flames are Off", "switch on for enhanced visuals", 24);
  } else {
    DrawOptionLines("[F4] Flames are On", "switch off if too slow.", 24);
  }
  if (flow.slowRun == 0) {
    DrawOptionLines("[F1] Zanku Running Very Fast", "F1 slows him down a bit", 84);
  } else {
    DrawOptionLines("[F1] Zanku Slower, Make Him Last", "F1 makes him rush his trip", 84);
  }
}

// The ghost's line, below the others. Until the chosen lives option has a
// best time there is no ghost to show or hide: the line says so and what
// earns one, and G waits, so the choice the player stored stays as it is.
// Returns whether G may change the choice.
bool DrawGhostOption(const FlowState& flow) {
  if (!FastestTime(flow.livesOption)) {
    DrawOptionLines("No ghost yet", "take every coin to race your best run", 204);
    return false;
  }
  const bool shown = GhostShown(flow.ghostChoice);
  DrawOptionLines(shown ? "[G] Ghost is On" : "[G] Ghost is Off",
                  shown ? "G hides the ghost of your best run" : "G races the ghost of your best run",
                  204);
  return true;
}

bool AnyStartControlDown() {
  if (PadPauseDown()) return true;  // a pad's Start begins too
  static const int kActions[] = {10, 11, 12, 13, 0, 8, 3, 5};
  for (int set = 1; set <= 4; ++set)
    for (int action : kActions)
      if (ControlDown(action, set)) return true;
  return false;
}

// A timedemo measures the play alone and ends the run with its line: no
// game over, no name entry, no record, nothing saved.
[[noreturn]] void PlayTimedemo() {
  StartTimedemo(GetPlatformOptions().frames);
  PlayUntil(NoteTimedemoFrame);
  FinishTimedemo();
  throw ProgramExit{0};
}

void StartPlay(TitleLoop& t) {
  FlowState& flow = Flow();
  Channel& jingle = Channels().slot[1];
  if (jingle && ChannelPlaying(jingle)) StopChannel(jingle);
  jingle = 0;
  flow.gameState = 1;
  if (flow.controlMode == 0) MoveMouse(Gfx().screenWidth, Gfx().screenHeight);
  flow.gameStartTime = MilliSecs();
  MusicFor(true);
  if (GetPlatformOptions().timedemo) PlayTimedemo();
  PlayGame();
  MusicFor(false);
  flow.gameState = 0;
  t.heldEscape = true;
  t.startLatch = true;
  t.slide = 0;
  Board().BoardScroll = 0;
  Board().BoardPinned = 0;
}

void DrawLivesMenu(TitleLoop& t, int w, int h) {
  FlowState& flow = Flow();
  static const char* kLabels[] = {"5 Lives", "3 Lives", "1 Life"};
  SetImageFont(Assets().fonts[8]);
  SetColourAlpha(255, 255, 255);
  for (int i = 0; i < 3; ++i) {
    float x = w / 2 - 100;
    float y = h / 2 - (800 - 25 * t.slide) + 200 + 50 * i;
    SetAlpha(flow.livesOption == i ? 1.0f : 0.5f);
    DrawText(kLabels[i], x, y);
    if (MouseDown(1) && MouseInRect(x, y, 200, 40)) flow.livesOption = i;
  }
  SetAlpha(1);
  // The settings panel, while open, takes the arrows and the pad for its focus.
  if (!t.startLatch && PanelY() < -250) {
    if (ControlDown(0, 1) || ControlDown(0, 2)) {
      flow.livesOption = flow.livesOption == 0 ? 2 : flow.livesOption - 1;
      t.startLatch = true;
    } else if (ControlDown(8, 1) || ControlDown(8, 2)) {
      flow.livesOption = flow.livesOption == 2 ? 0 : flow.livesOption + 1;
      t.startLatch = true;
    }
  }
}

}  // namespace

// Lines below the first spread out as much as the font is enlarged.
float OptionLineY(float y) { return 4 + (y - 4) * Assets().fontScaleB; }

void DrawOptionLines(const char* line, const char* hint, float y) {
  DrawText(line, 4, OptionLineY(y));
  DrawText(hint, 40, OptionLineY(y + 16));
}

void TitleFrame(TitleLoop& t) {
  FlowState& flow = Flow();
  int w = Gfx().screenWidth, h = Gfx().screenHeight;
  BeginFrame(1);
  ResetDrawState();
  DrawTitleBackground(w, h);
  ResetDrawState();
  if (t.slide < 32) t.slide += 1;
  DrawCredits(flow, t.slide, h);
  if (Setup().settings[kSetWidth] == 800 && MilliSecs() % 800 < 400) SetColourAlpha(255, 255, 0);
  DrawText("Hit [Tab] for settings", 4, 4);
  DrawOptionTexts(flow);
  const bool ghostToShow = DrawGhostOption(flow);
  if (KeyHit(kF1)) flow.slowRun = 1 - flow.slowRun;
  if (KeyHit(kF4)) flow.flamesOn = 1 - flow.flamesOn;
  MusicOptionFrame();
  if (KeyHit(kG) && ghostToShow) {
    flow.ghostChoice = GhostShown(flow.ghostChoice) ? 0 : 1;
    SetOptionOn(kGhostOption, flow.ghostChoice == 1);
    SaveOptions();
  }
  DrawScoreBoard(10 * t.slide, flow.livesOption, 0, 0);

  float promptY = h / 2 + 800 - 25 * t.slide;
  bool canStart = t.pressedBefore && !t.startLatch && PanelY() < -250;
  if (flow.controlMode == 0) {
    SetColourAlpha(255, 255, 255);
    SetImageFont(Assets().fonts[7]);
    DrawTextAligned(w / 2, promptY, "Press Start (" + KeyName(Setup().keyBindings[10]) + ") To Begin",
                    1, 1);
    if (canStart) StartPlay(t);
    t.pressedBefore = AnyStartControlDown();
    if (!t.pressedBefore) t.startLatch = false;
  } else {
    SetColourAlpha(255, 150, 150);
    if (MouseInRect(w / 2 - 200, promptY - 40, 400, 80)) {
      SetColourAlpha(255, 255, 255);
      if (canStart) StartPlay(t);
    }
    SetImageFont(Assets().fonts[7]);
    DrawTextAligned(w / 2, promptY, "Click Here to Start", 1, 1);
    t.pressedBefore = MouseDown(1);
    if (!t.pressedBefore) t.startLatch = false;
  }
  DrawLivesMenu(t, w, h);
  SetImageFont(Assets().fonts[5]);
  SetColourAlpha(255, 255, 255, 1);
  DrawTextAligned(w / 2, h / 2 - (800 - 25 * t.slide) - 300, gameTitle, 1, 1);
  DrawImage(GameImg().imgTitle, w / 2, h / 2 + (800 - 25 * t.slide) - 160, 0);
  EndFrame(1);
  t.heldEscape = t.heldEscape && KeyDown(kEscape);
  if (!t.heldEscape && KeyDown(kEscape)) CloseProgram();
}

void StartUp() {
  FlowState& flow = Flow();
  RegisterGameHooks();
  SetWindowTitle(WindowTitle());
  FillCredits(flow);
  HideMouse();
  Frame().frameStart = MilliSecs();
  Frame().workStart = WorkMilliSecs();
  Frame().drawLimit[1] = 50000;
  Frame().drawLimit[2] = 50000;
  CalibrateJoysticks();
  SetDefaultSettings();

  ChangeDir("Files/");
  OpenLog("Debug.txt");
  WriteBanner();
  EnableOpenALAudio();  // lists the OpenAL outputs beside our own when the library is there
  std::vector<std::string> drivers = AudioDrivers();
  ReadSetup(drivers);
  // Read by every run; written only when the player changes an option in their own run.
  ReadOptions(!IsReplay() && !IsHeadless());
  ReadMusicOption();
  // No "Ghost" line yet: the ghost shows once a best time exists.
  if (!OptionValue(kGhostOption).empty()) Flow().ghostChoice = OptionOn(kGhostOption) ? 1 : 0;
  UsePlaySettingsOfTheRecording();
  // A timedemo measures a window of the saved size, whatever the player plays in.
  if (GetPlatformOptions().timedemo) Setup().settings[kSetFullscreen] = 0;
  SelectAudioDriver(drivers);
  const int* s = Setup().settings;
  WriteLog("\tRequested Resolution : " + std::to_string(s[kSetWidth]) + "x" +
           std::to_string(s[kSetHeight]));
  WriteLog("\tSetup Loaded");
  WriteLog("");
  WriteLog("Grabbing Previous Scores");
  WriteLog("");
  ChangeDir(GameFolder());
  // Docks and task bars show it; without it the window system's own.
  if (!SetWindowIcon(kWindowIconFile)) WriteLog("\tCould not load " + kWindowIconFile);
  ChooseScoreFile();

  flow.loadStart = MilliSecs();
  ApplyGraphicsSettings();
  flow.controlMode = 0;
  flow.gameState = 0;
  Frame().overlayOn = 0;
  WriteLog("Finished Loading");
  // The splash stays up at least 2.5 seconds from the start of loading; a
  // replay passes it at once (its clock still moves on, so nothing differs).
  FastForward(IsReplay());
  while (MilliSecs() < flow.loadStart + 2500 && QuitSignal() == 0) Delay(1);
  FastForward(false);
  flow.flamesOn = 1;
  ShowUnreadableFiles();
}

void ChooseScoreFile() {
  const std::string& named = GetPlatformOptions().scoresFile;
  if (!named.empty()) {
    UseScoreFile(named, true);
    WriteLog("\tScores go to " + named);
    return;
  }
  // Watching a replay or running headless is not the player's own play: the
  // board is shown as it is, and the run's games are not added to it.
  const bool players = !IsReplay() && !IsHeadless();
  UseScoreFile(kScoreFile, players);
  if (!players) WriteLog("\tScores of this run are not kept (not the player's own play; see --scores)");
}

void ShowUnreadableFiles() {
  const std::string& setup = Setup().unreadable;
  if (!setup.empty()) AddMessage("Could not read Setup.ini: " + setup + " (settings stay unsaved)", 1);
  const std::string& scores = ScoreData().unreadable;
  if (!scores.empty()) AddMessage("Could not read " + ScoreData().path + ": " + scores + " (new scores stay unsaved)", 1);
  const std::string& options = Options().unreadable;
  if (!options.empty()) AddMessage("Could not read Options.ini: " + options + " (options stay unsaved)", 1);
  const std::string& times = BestTimes().unreadable;
  if (!times.empty()) AddMessage("Could not read " + BestTimes().path + ": " + times + " (new best times stay unsaved)", 1);
}

void TitleScreen() {
  MusicFor(false);
  TitleLoop t;
  for (;;) TitleFrame(t);
}

std::string TimedemoRoute() { return "Files/" + GameFolder() + "route.txt"; }

int RunGame() {
  try {
    StartUp();
    TitleScreen();
  } catch (const ProgramExit& e) {
    return e.code;
  }
  return 0;
}
