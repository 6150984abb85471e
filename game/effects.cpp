// Brick pieces and embers: short-lived particles with no collision.
#include "game/effects.h"

#include <algorithm>

#include "engine/draw_helpers.h"
#include "engine/services/random.h"
#include "game/game_images.h"

void AddBrickPieces(EffectState& fx, int sx, int sy, float camX, float camY) {
  for (int k = 0; k < 8; k++) {
    ick piece;
    // Screen position plus camera gives a world position, so the pieces stay where the brick was
    // while the camera moves; DebrisPass subtracts the camera again to draw them.
    piece.x = sx + Rand(0, 64) + camX;
    piece.y = sy + Rand(0, 64) + camY;
    piece.n = Rand(0, 15);
    piece.rot = static_cast<float>(Rand(0, 360));
    piece.rotgo = static_cast<float>(Rnd(-2, 2));
    piece.xs = static_cast<float>(Rnd(-1, 1));
    piece.ys = static_cast<float>(Rnd(8, 16));
    piece.alp = 1;
    fx.debris.push_back(piece);
  }
}

void AddEmber(EffectState& fx, float x, float y, float size) {
  me ember;
  ember.x = x;
  ember.y = y;
  ember.size = size;
  ember.alp = 1;
  ember.n = static_cast<float>(Rand(0, 15));
  ember.rot = static_cast<float>(Rand(1, 360));
  ember.rotgo = static_cast<float>(Rnd(0.25, 0.75));
  fx.embers.push_back(ember);
}

void DebrisPass(EffectState& fx, float camX, float camY) {
  const Image bits = GameImg().imgBrickBits;
  for (ick& piece : fx.debris) {
    // The alpha is set before the fade step, so a new piece is first drawn fully opaque; at 0.05 a
    // frame it lasts about twenty frames.
    SetAlpha(piece.alp);
    piece.alp -= 0.05f;
    piece.y += piece.ys;
    piece.x += piece.xs;
    DrawImage(bits, piece.x - camX, piece.y - camY, piece.n);
  }
  // Removal waits until after the loop, so every piece is still moved and drawn on its last frame.
  std::erase_if(fx.debris, [](const ick& piece) { return piece.alp <= 0; });
}

void EmberPass(EffectState& fx, float camX, float camY, int flamesOn) {
  const Image image = GameImg().imgEmber;
  ResetDrawState();
  SetBlendKind(3);
  // Newest first: embers are kept oldest first.
  for (auto it = fx.embers.rbegin(); it != fx.embers.rend(); ++it) {
    me& ember = *it;
    ember.x += static_cast<float>(Rnd(0.1, 0.5));
    ember.y -= static_cast<float>(Rnd(3, 5));
    ember.size = std::min(ember.size + static_cast<float>(Rnd(0.01, 0.02)), 2.5f);
    // Losing 0.12 to 0.18 a frame from 1, an ember lasts roughly six to nine frames.
    ember.alp -= static_cast<float>(Rnd(0.12, 0.18));
    ember.rot += ember.rotgo;
    // Embers live and cost their updates even when they are not shown.
    if (flamesOn == 1) {
      SetScaleXY(ember.size, ember.size);
      SetColourAlpha(255, 255, 255, ember.alp);
      SetAngle(ember.rot);
      // The corner moves left and up by 64 times the size: at size 2, that is 128 pixels.
      DrawSprite(image, static_cast<int>(ember.x - 64 * ember.size - camX),
                 static_cast<int>(ember.y - 64 * ember.size - camY), static_cast<int>(ember.n), 3);
    }
  }
  // Removing after the reverse walk keeps its iterators valid while embers are updated.
  std::erase_if(fx.embers, [](const me& ember) { return ember.alp <= 0; });
}
