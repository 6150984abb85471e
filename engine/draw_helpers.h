// Drawing helpers every screen uses, with the per-frame sprite budgets that
// keep slow machines playable.
#pragma once
#include <string>

#include "engine/services/graphics.h"

// Rotation 0, scale 1, white, alpha 1, alpha blending.
void ResetDrawState();
// 0 solid, 1 alpha, 2 shade, 3 light.
void SetBlendKind(int kind);
// Colour clamped to 0..255; the alpha is left as it was.
void SetColourAlpha(float r, float g, float b);
// Colour clamped to 0..255 and alpha clamped to 0..1 (a fading alpha below 0 is 0).
void SetColourAlpha(float r, float g, float b, float a);
void SetScaleXY(float sx, float sy);
void SetScaleXY(float s);
void SetAngle(float degrees);
// alignX/alignY: 0 left/top, 1 centre, 2 right/bottom.
void DrawTextAligned(float x, float y, const std::string& text, int alignX, int alignY);
// An ink for text: colour 0..255 and alpha 0..1.
struct TextInk {
  int r = 255, g = 255, b = 255;
  float a = 1;
};
// The text aligned as DrawTextAligned places it, ringed first by copies in the
// outline ink moved `width` pixels each way (straight and diagonal), then in
// the fill ink on top: it reads over any background.
void DrawTextOutlined(float x, float y, const std::string& text, int alignX, int alignY,
                      TextInk fill, TextInk outline, int width);
// What DrawTextFitted draws: the text, cut to end in ".." when squeezing
// alone cannot fit it, and the horizontal scale (1 when it fits as it is).
struct FittedText {
  std::string text;
  float scaleX = 1;
};
// Fits a text into maxWidth pixels of the current font at the current
// height: narrowed down to kMinTextSqueeze of its width, then cut.
inline constexpr float kMinTextSqueeze = 0.75f;
FittedText FitText(const std::string& text, float maxWidth);
// Draws the fitted text with its left and top at (x, y), leaving scale 1.
void DrawTextFitted(float x, float y, const std::string& text, float maxWidth);
// True when budgeted draws may happen this frame (slow-system mode skips every second frame).
bool DrawGateOpen();
// Budgeted draw: (x, y) is the sprite's top-left under the current scale;
// counter 1 main sprites, 2 glows, 3 particles.
void DrawSprite(Image image, float x, float y, int frame, int counter);
// Where DrawSprite(image, x, y, frame, ...) lands at scale 1, unturned; true
// when such a draw (alpha 1, no light or shade blend) hides all under it.
bool OpaqueSpriteRect(Image image, float x, float y, int frame, float& x0, float& y0, float& x1,
                      float& y1);
// How many more DrawSprite calls with this counter would draw now (0 while the gate is shut).
int SpritesLeft(int counter);
// A budgeted sprite plus an additive glow copy under budget 2.
void DrawGlowSprite(Image image, float x, float y, int frame, Image glowImage, float glowScale,
                    float glowAlpha);
// 1 when the pointer is strictly inside the rectangle.
int MouseInRect(float x, float y, float w, float h);
float ClampFloat(float v, float lo, float hi);
