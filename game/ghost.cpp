// The ghost's choice and drawing.
#include "game/ghost.h"

#include "engine/draw_helpers.h"
#include "game/camera.h"
#include "game/game_images.h"

bool GhostShown(int choice) { return choice != 0; }

Ghost ChooseGhost(int livesOption, int choice) {
  Ghost ghost;
  const BestTime* best = FastestTime(livesOption);
  if (GhostShown(choice) && best) ghost.track = best->track;
  return ghost;
}

void DrawGhost(const Ghost& ghost, long frame, const CameraState& cam) {
  if (frame < 0 || frame >= long(ghost.track.size())) return;
  const TrackStep& s = ghost.track[size_t(frame)];
  ResetDrawState();
  // Pale blue and see-through: never taken for the player or a hazard.
  SetColourAlpha(170, 220, 255, 0.55f);
  SetScaleXY(s.facing == -1 ? -1.0f : 1.0f, 1.0f);
  const float x = (s.facing == -1 ? s.x + 64 : s.x - 64) - cam.camX;
  const float y = s.y - 128 - cam.camY;
  DrawSprite(GameImg().imgPlayer, x, y, s.frame, 1);
  ResetDrawState();
}
