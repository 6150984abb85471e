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
#include "game/hazards.h"
#include "game/play_state.h"
#include "game/popups.h"
#include "scores/pause_menu.h"
#include "scores/score_board.h"
#include "scores/score_file.h"

namespace {

constexpr int kKeyF4 = 115;

// The last four digits, zero-padded.
std::string FourDigits(int n) {
  std::string s = "0000" + std::to_string(n);
  return s.substr(s.size() - 4);
}

void DrawHud(const PlayState& p, int screenWidth, int screenHeight) {
  SetImageFont(Assets().fonts[12]);
  DrawTextOutlined(screenWidth / 2, 20,
                   "Coins Collected  " + FourDigits(p.score) + "/" + FourDigits(p.coinsTotal), 1, 1,
                   kHudFill, kHudOutline, kHudOutlineWidth);
  SetColourAlpha(255, 255, 255, 0.5f);
  SetScaleXY(0.8f);
  for (int i = p.lives; i >= 1; i--) {
    DrawSprite(GameImg().imgPlayer, (i - 1) * 45 - 12, screenHeight - 110, 0, 1);
  }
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

// The finished play becomes a record on the score list. It is saved under
// the current name before the name entry, so that closing the window there
// cannot lose the game, and saved again under the name the player confirms.
void HandOff(const PlayState& p) {
  // The last coins' "+1"s belong to the play, not to the screens after it.
  Popups().scorePopups.clear();
  Delay(1500);
  Flow().gameState = 0;  // Escape no longer opens the pause menu
  Scores record = NewScoreRecord(p.score, Flow().livesOption, p.endCode == 99 ? 1 : 0);
  record.Badges = p.badgeCount;
  for (int i = 1; i <= 30; i++) record.Best[i] = p.best[i];
  AddScoreRecord(record);
  EnterName();
  RenameScoreRecord(record, ScoreData().PlayerName);
}

}  // namespace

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
  DrawBackground(screenWidth, screenHeight);
  ResetDrawState();
  UpdateCamera(w.cam, p.px, p.py, p.facing, screenWidth, screenHeight);
  ResetDrawState();
  SetAlpha(1);
  FieldPass(w.field, w.fx, w.cam.camX, w.cam.camY, screenWidth, screenHeight);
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

bool PlayFrame(PlayWorld& world) {
  FlowState& flow = Flow();
  const int screenWidth = Gfx().screenWidth, screenHeight = Gfx().screenHeight;
  BeginFrame(1);
  if (KeyHit(kKeyF4)) flow.flamesOn = 1 - flow.flamesOn;
  StepPlay(world, ReadPlayerInput(), flow.slowRun, flow.flamesOn, screenWidth, screenHeight);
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

PlayWorld& PlayUntil(const std::function<bool()>& stop) {
  // The seed comes from the clock, or from the script that replays a play.
  SeedRnd(SeedFromClock());
  PlayWorld& world = World();
  StartPlay(world, Flow().livesOption);
  while (!PlayFrame(world)) {
    if (stop && stop()) break;
  }
  return world;
}

void PlayGame() { HandOff(PlayUntil(nullptr).play); }
