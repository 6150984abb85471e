// The narrow interface the engine reaches the game through. The engine never
// names the folders built on it: what the frame routine and the graphics mode
// must draw, run or load on their behalf is registered here at start-up by the
// program's top. An entry left empty is skipped.
#pragma once

struct GameHooks {
  void (*drawScorePopUps)() = nullptr;    // draws and ages the score pop-ups, every frame
  void (*drawSettingsPanel)() = nullptr;  // draws the settings panel and takes its input
  int (*pauseMenu)() = nullptr;           // runs the pause menu; 99 when the player quits
  int (*padPauseDown)() = nullptr;        // 1 while a pad's pause button is held
  void (*closeProgram)() = nullptr;       // the closing screens; ends the run, never returns
  void (*updateMusic)() = nullptr;        // one step of the music sequencer
  void (*loadGameImages)() = nullptr;     // the game's images (the engine test runs first)
  void (*loadScores)() = nullptr;         // the score file, read once per run
};
GameHooks& Hooks();
