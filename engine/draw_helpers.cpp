// Drawing helpers and the per-frame sprite budgets.
#include "engine/draw_helpers.h"

#include <algorithm>

#include "engine/frame.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"

// The blend goes through SetBlendKind rather than SetBlend, so that Frame().blendKind matches the
// blend actually set; DrawGlowSprite reads that field to restore the caller's blend.
void ResetDrawState() {
  SetRotation(0);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetBlendKind(1);
}

void SetBlendKind(int kind) {
  Frame().blendKind = kind;
  // The kind is stored even when it is outside 0..3, but then the switch leaves the current blend
  // as it was.
  switch (kind) {
    case 0: SetBlend(SolidBlend); break;
    case 1: SetBlend(AlphaBlend); break;
    case 2: SetBlend(ShadeBlend); break;
    case 3: SetBlend(LightBlend); break;
    default: break;
  }
}

float ClampFloat(float v, float lo, float hi) {
  // The upper bound is tested first, so when lo exceeds hi the result is lo: ClampFloat(5, 10, 0)
  // becomes 0, then 10.
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

void SetColourAlpha(float r, float g, float b) {
  // Each channel is clamped, then truncated toward zero: 300.7 gives 255 and 127.9 gives 127.
  SetColor(static_cast<int>(ClampFloat(r, 0, 255)), static_cast<int>(ClampFloat(g, 0, 255)),
           static_cast<int>(ClampFloat(b, 0, 255)));
}

void SetColourAlpha(float r, float g, float b, float a) {
  SetColourAlpha(r, g, b);
  SetAlpha(ClampFloat(a, 0, 1));
}

void SetScaleXY(float sx, float sy) { SetScale(sx, sy); }
void SetScaleXY(float s) { SetScale(s, s); }
void SetAngle(float degrees) { SetRotation(degrees); }

void DrawTextAligned(float x, float y, const std::string& text, int alignX, int alignY) {
  if (alignX == 1) x -= TextWidth(text) / 2;
  if (alignX == 2) x -= TextWidth(text);
  if (alignY == 1) y -= TextHeight() / 2;
  if (alignY == 2) y -= TextHeight();
  DrawText(text, x, y);
}

void DrawTextOutlined(float x, float y, const std::string& text, int alignX, int alignY,
                      TextInk fill, TextInk outline, int width) {
  SetColourAlpha(outline.r, outline.g, outline.b, outline.a);
  // The offsets run over -width, 0 and width on each axis with the centre skipped, giving eight
  // copies; for width 2 they sit at (±2, ±2), (0, ±2) and (±2, 0).
  for (int dx = -width; dx <= width; dx += width)
    for (int dy = -width; dy <= width; dy += width)
      if (dx != 0 || dy != 0) DrawTextAligned(x + dx, y + dy, text, alignX, alignY);
  SetColourAlpha(fill.r, fill.g, fill.b, fill.a);
  DrawTextAligned(x, y, text, alignX, alignY);
}

FittedText FitText(const std::string& text, float maxWidth) {
  const float width = TextWidth(text);
  if (width <= maxWidth) return {text, 1};
  // Squeezed a little a text still reads; beyond that, it loses letters.
  if (width * kMinTextSqueeze <= maxWidth) return {text, maxWidth / width};
  std::string cut = text;
  while (!cut.empty() && TextWidth(cut + "..") * kMinTextSqueeze > maxWidth) cut.pop_back();
  cut += "..";
  return {cut, std::min(1.0f, maxWidth / TextWidth(cut))};
}

void DrawTextFitted(float x, float y, const std::string& text, float maxWidth) {
  const FittedText fit = FitText(text, maxWidth);
  SetScaleXY(fit.scaleX, 1);
  DrawText(fit.text, x, y);
  // Scale comes back to 1 on both axes, not to whatever it was before the call.
  SetScaleXY(1);
}

bool DrawGateOpen() {
  return Setup().settings[kSetSlowSystem] == 0 || Frame().dropFrame == 0;
}

namespace {
// Images are mid-handled: a sprite whose top-left is (x, y) is drawn at its centre.
float SpriteCentre(float at, int size, float scale) { return at + size * scale / 2; }
}  // namespace

void DrawSprite(Image image, float x, float y, int frame, int counter) {
  FrameState& f = Frame();
  // A shut gate neither draws nor counts. Once drawCount reaches drawLimit, later calls with that
  // counter are dropped for the rest of the frame.
  if (!DrawGateOpen() || f.drawCount[counter] >= f.drawLimit[counter]) return;
  f.drawCount[counter]++;
  float sx, sy;
  // The current scale moves the centre: a 32-pixel image at scale 2 placed at x 100 is drawn
  // centred on 132.
  GetScale(sx, sy);
  DrawImage(image, SpriteCentre(x, ImageWidth(image), sx), SpriteCentre(y, ImageHeight(image), sy),
            frame);
}

bool OpaqueSpriteRect(Image image, float x, float y, int frame, float& x0, float& y0, float& x1,
                      float& y1) {
  return OpaqueImageRect(image, SpriteCentre(x, ImageWidth(image), 1),
                         SpriteCentre(y, ImageHeight(image), 1), frame, x0, y0, x1, y1);
}

int SpritesLeft(int counter) {
  const FrameState& f = Frame();
  // The max keeps the result at 0 rather than negative when a limit is lowered below the count
  // already drawn.
  return DrawGateOpen() ? std::max(0, f.drawLimit[counter] - f.drawCount[counter]) : 0;
}

void DrawGlowSprite(Image image, float x, float y, int frame, Image glowImage, float glowScale,
                    float glowAlpha) {
  // The caller's scale, alpha and blend are saved here and put back at the end. The glow uses its
  // own budget, so it can still be drawn when budget 1 has run out.
  if (!DrawGateOpen()) return;
  FrameState& f = Frame();
  float sx, sy;
  GetScale(sx, sy);
  float alpha = GetAlpha();
  int blend = f.blendKind;
  DrawSprite(image, x, y, frame, 1);
  SetScale(glowScale * sx, glowScale * sy);
  SetAlpha(alpha * glowAlpha);
  SetBlendKind(3);
  if (f.drawCount[2] < f.drawLimit[2]) {
    f.drawCount[2]++;
    // The glow is centred on the main sprite's centre under the caller's scale, so the larger glow
    // spreads evenly around it.
    DrawImage(glowImage ? glowImage : image, x + ImageWidth(image) * sx / 2,
              y + ImageHeight(image) * sy / 2, frame);
  }
  SetScale(sx, sy);
  SetAlpha(alpha);
  SetBlendKind(blend);
}

int MouseInRect(float x, float y, float w, float h) {
  const FrameState& f = Frame();
  // The comparisons are strict, so a pointer exactly on an edge is outside.
  return (x < f.mouseX && f.mouseX < x + w && y < f.mouseY && f.mouseY < y + h) ? 1 : 0;
}
