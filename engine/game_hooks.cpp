// The one table of game hooks.
#include "engine/game_hooks.h"

GameHooks& Hooks() {
  static GameHooks hooks;
  return hooks;
}
