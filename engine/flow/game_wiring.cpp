// The game's side of the engine's hooks.
#include "engine/flow/game_wiring.h"

#include "engine/game_hooks.h"
#include "game/game_images.h"
#include "game/popups.h"
#include "music/tunes.h"
#include "scores/best_times.h"
#include "scores/closing.h"
#include "scores/controls.h"
#include "scores/pause_menu.h"
#include "scores/score_file.h"
#include "settings/panel.h"

void RegisterGameHooks() {
  GameHooks& h = Hooks();
  h.drawScorePopUps = DrawScorePopUps;
  h.drawSettingsPanel = DrawSettingsPanel;
  h.pauseMenu = PauseMenu;
  h.padPauseDown = PadPauseDown;
  h.closeProgram = CloseProgram;
  h.updateMusic = UpdateTune;
  h.loadGameImages = LoadGameImages;
  // The best times live beside the scores and are read with them.
  h.loadScores = [] {
    LoadScores();
    LoadBestTimes();
  };
}
