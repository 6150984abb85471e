// The game loop: one play from its start to the score record.
#include "game/play.h"

#include <string>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/flow_state.h"
#include "engine/services/clock.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "game/camera.h"
#include "game/game_images.h"
#include "game/ghost.h"
#include "game/hazards.h"
#include "game/play_state.h"
#include "game/popups.h"
#include "game/recording.h"
#include "scores/best_times.h"
#include "scores/pause_menu.h"
#include "scores/results.h"
#include "scores/score_board.h"
#include "scores/score_file.h"
#include "scores/timestamp.h"

namespace {

constexpr int kKeyF4 = 115;

// The last four digits, zero-padded.
std::string FourDigits(int n) {
  std::string s = "0000" + std::to_string(n);
  return s.substr(s.size() - 4);
}

void DrawGameOver(int screenWidth, int screenHeight) {
  SetImageFont(Assets().fonts[5]);
  const int cx = screenWidth / 2, cy = screenHeight / 2;
  auto copy = [&](int dx, int dy, int r, int g, int b) {
    ResetDrawState();
    SetColourAlpha(r, g, b, 1);
    DrawTextAligned(cx + dx, cy + dy, "Game Over", 1, 1);
  };
  for (int dx = -3; dx <= 3; dx++)
    for (int dy = -3; dy <= 3; dy++) copy(dx, dy, 255, 255, 255);
  for (int dx = -2; dx <= 2; dx++)
    for (int dy = -2; dy <= 2; dy++) copy(dx, dy, 8, 8, 8);
  copy(0, 0, 255, 255, 0);
}

// The finished play becomes a record on the score list, and a play that took
// every coin a time with its recording. Both are saved before the results and
// the name entry, so that closing the window there cannot lose the game; the
// record is saved again under the name the player confirms.
void HandOff(const PlayState& p, const PlayRecorder& recorder) {
  // The last coins' "+1"s belong to the play, not to the screens after it.
  Popups().scorePopups.clear();
  Delay(1500);
  Flow().gameState = 0;  // Escape no longer opens the pause menu
  const int option = Flow().livesOption;
  PlayResult result;
  result.coins = p.score;
  result.coinsTotal = p.coinsTotal;
  result.frames = p.frames;
  result.livesLost = LivesForOption(option) - p.lives;
  result.livesOption = option;
  const BestTime* before = FastestTime(option);
  result.bestFrames = before ? before->frames : 0;
  if (p.coinsTotal > 0 && p.score == p.coinsTotal) {
    result.newBest = !before || p.frames < before->frames;
    if (result.newBest) result.bestFrames = p.frames;
    BestTime time;
    time.livesOption = option;
    time.frames = p.frames;
    time.Timestamp = MakeTimestamp("");
    time.livesLost = result.livesLost;
    time.recording = recorder.lines;
    time.track = recorder.track;
    AddBestTime(std::move(time));
  }
  Scores record = NewScoreRecord(p.score, option, p.endCode == 99 ? 1 : 0);
  record.Badges = p.badgeCount;
  for (int i = 1; i <= 30; i++) record.Best[i] = p.best[i];
  AddScoreRecord(record);
  Popups().scorePopups.clear();  // the play's "+1"s belong to the play, not the results
  ShowResults(result);
  EnterName();
  RenameScoreRecord(record, ScoreData().PlayerName);
}

}  // namespace

void DrawHud(const PlayState& p, int screenWidth, int screenHeight) {
  SetImageFont(Assets().fonts[12]);
  const std::string coins = "Coins Collected  " + FourDigits(p.score) + "/" + FourDigits(p.coinsTotal);
  DrawTextOutlined(screenWidth / 2, 20, coins, 1, 1, kHudFill, kHudOutline, kHudOutlineWidth);
  // The running time just right of the counter, in the same monospaced face so
  // its digits never shift.
  DrawTextOutlined(screenWidth / 2 + TextWidth(coins) / 2 + 40, 20, "Time " + PlayTimeText(p.frames), 0, 1,
                   kHudFill, kHudOutline, kHudOutlineWidth);
  SetColourAlpha(255, 255, 255, 0.5f);
  SetScaleXY(0.8f);
  for (int i = p.lives; i >= 1; i--) {
    DrawSprite(GameImg().imgPlayer, (i - 1) * 45 - 12, screenHeight - 110, 0, 1);
  }
}

void StartPlay(PlayWorld& world, int livesOption, const std::string& levelPath) {
  // Built anew: what a previous play left (embers, worn bricks, pop-ups) would
  // make the same seed and input play differently.
  world = PlayWorld{};
  Popups().scorePopups.clear();
  const LevelInfo level = LoadLevel(world.field, world.fx, levelPath);
  InitCamera(world.cam, level.startX, level.startY, Gfx().screenWidth, Gfx().screenHeight);
  ResetPlayState(world.play, level, livesOption);
}

void StepPlay(PlayWorld& w, const PlayerInput& input, int slowRun, int flamesOn, int screenWidth,
              int screenHeight) {
  PlayState& p = w.play;
  // The field's events come before the background is drawn so that the
  // background can leave out what the tiles will hide; neither draws for them.
  UpdateCamera(w.cam, p.px, p.py, p.facing, screenWidth, screenHeight);
  FieldEvents(w.field, w.fx, w.cam.camX, w.cam.camY, screenWidth, screenHeight);
  DrawBackground(screenWidth, screenHeight,
                 FieldCover(w.field, w.cam.camX, w.cam.camY, screenWidth, screenHeight));
  ResetDrawState();
  SetAlpha(1);
  DrawFieldTiles(w.field, w.cam.camX, w.cam.camY, screenWidth, screenHeight);
  ResetDrawState();
  DebrisPass(w.fx, w.cam.camX, w.cam.camY);
  ResetDrawState();
  AnimateAndDrawPlayer(w);
  MovePlayer(p, input, slowRun);
  CollidePlayer(w);
  HazardPass(w, screenWidth, screenHeight);
  ResetDrawState();
  FireAndLavaPass(w, screenWidth, screenHeight);
  ResetDrawState();
  EmberPass(w.fx, w.cam.camX, w.cam.camY, flamesOn);
  ResetDrawState();
  ResolveHurt(p);
  DrawHud(p, screenWidth, screenHeight);
  if (p.score == p.coinsTotal) p.endCode = 1;
  p.frames++;
}

bool PlayFrame(PlayWorld& world, PlayRecorder* recorder, const Ghost* ghost) {
  FlowState& flow = Flow();
  const int screenWidth = Gfx().screenWidth, screenHeight = Gfx().screenHeight;
  BeginFrame(1);
  if (KeyHit(kKeyF4)) flow.flamesOn = 1 - flow.flamesOn;
  const PlayerInput input = ReadPlayerInput();
  const long frame = world.play.frames;
  if (recorder)
    RecordFrameStart(*recorder, frame, input, flow.slowRun, flow.flamesOn, screenWidth, screenHeight);
  StepPlay(world, input, flow.slowRun, flow.flamesOn, screenWidth, screenHeight);
  if (recorder) RecordFrameEnd(*recorder, world);
  if (ghost) DrawGhost(*ghost, frame, world.cam);
  if (EndFrame(0) == 99) world.play.endCode = 99;
  if (world.play.endCode == 0) return false;
  const Image paused = PausedPlayPicture();
  if (world.play.endCode == 99 && paused) {
    // The buffers still hold the menu: both frames are drawn anew over the
    // play as the menu froze it.
    for (int frame = 0; frame < 2; frame++) {
      Cls();
      ResetDrawState();
      DrawImage(paused, screenWidth / 2, screenHeight / 2, 0);
      if (frame == 1) DrawGameOver(screenWidth, screenHeight);
      Flip(-1);
    }
    return true;
  }
  Flip(-1);
  DrawGameOver(screenWidth, screenHeight);
  Flip(-1);
  return true;
}

PlayWorld& PlayUntil(const std::function<bool()>& stop, PlayRecorder* recorder, const Ghost* ghost,
                     const std::string& levelPath) {
  // The seed comes from the clock, or from the script that replays a play.
  SeedRnd(SeedFromClock());
  PlayWorld& world = World();
  StartPlay(world, Flow().livesOption, levelPath);
  while (!PlayFrame(world, recorder, ghost)) {
    if (stop && stop()) break;
  }
  return world;
}

void PlayGame(const std::string& levelPath) {
  PlayRecorder recorder;
  const Ghost ghost = ChooseGhost(Flow().livesOption, Flow().ghostChoice);
  const PlayWorld& world = PlayUntil(nullptr, &recorder, &ghost, levelPath);
  HandOff(world.play, recorder);
}
