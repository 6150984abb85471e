// Wires the game's folders into the engine: the program's top is the one
// place that knows both sides.
#pragma once

// Fills the engine's game hooks with the pop-ups, settings panel, pause menu,
// closing screens, music step, game images and score file.
void RegisterGameHooks();
