// Score pop-ups, drawn over everything by the frame routine.
#include "game/popups.h"

#include <string>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/flow_state.h"
#include "game/play_state.h"

PopupState& Popups() {
  static PopupState state;
  return state;
}

void AddScoreTo(int& score, int points, int x, int y, int r, int g, int b) {
  score += points;
  ore popup;
  popup.n = points;
  popup.x = static_cast<float>(x);
  popup.y = static_cast<float>(y);
  popup.t = 120;
  popup.r = r, popup.g = g, popup.b = b;
  Popups().scorePopups.push_back(popup);
}

void AddScore(int points, int x, int y, int r, int g, int b) {
  AddScoreTo(World().play.score, points, x, y, r, g, b);
}

void DrawScorePopUps() {
  // They wait with the play while it is paused: over the menu, they only
  // crossed its panel, at places the wobbling picture no longer matched.
  if (Flow().gameState == 2) return;
  std::vector<ore>& popups = Popups().scorePopups;
  const CameraState& cam = World().cam;
  SetImageFont(Assets().fonts[3]);
  ResetDrawState();
  for (ore& popup : popups) {
    popup.t--;
    popup.y -= 0.25f;
    SetColourAlpha(popup.r, popup.g, popup.b, popup.t / 120.0f);
    DrawTextAligned(static_cast<int>(popup.x - cam.camX), static_cast<int>(popup.y - cam.camY),
                    std::to_string(popup.n), 1, 1);
  }
  std::erase_if(popups, [](const ore& popup) { return popup.t <= 0; });
}
