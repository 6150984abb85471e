// The camera and the background.
#include "game/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/services/graphics.h"
#include "game/field.h"

void InitCamera(CameraState& cam, float startX, float startY, int screenWidth, int screenHeight) {
  cam.camX = startX - static_cast<float>(screenWidth / 2);
  cam.camY = startY - kCameraFeetFraction * screenHeight;
  cam.leadFraction = 0.35f;
}

namespace {

// Closes a sixteenth of the distance each frame and snaps when close.
float Ease(float from, float target) {
  float to = from - (from - target) / 16;
  return std::fabs(to - target) < 8 ? target : to;
}

}  // namespace

void UpdateCamera(CameraState& cam, float px, float py, int facing, int screenWidth,
                  int screenHeight) {
  const float tx = px - screenWidth * cam.leadFraction;
  // The lead slides towards the side the player faces; it takes effect next frame.
  if (facing == 1 && cam.leadFraction > 0.35f) cam.leadFraction -= 0.01f;
  if (facing == -1 && cam.leadFraction < 0.65f) cam.leadFraction += 0.01f;
  const float ty = py - screenHeight * kCameraFeetFraction;
  cam.camX = Ease(cam.camX, tx);
  cam.camY = Ease(cam.camY, ty);
  if (cam.camX < 0) cam.camX = 0;
  if (cam.camY < 0) cam.camY = 0;
  if (cam.camY > kWorldHeight - screenHeight) cam.camY = static_cast<float>(kWorldHeight - screenHeight);
  if (cam.camX > kWorldWidth - screenWidth) cam.camX = static_cast<float>(kWorldWidth - screenWidth);
}

namespace {

constexpr int kBandHeight = 10;

// The background's picture, one texel per band, made for one screen height.
struct BackgroundState {
  Image image = 0;
  int screenHeight = -1;
};
BackgroundState& Background() {
  static BackgroundState state;
  return state;
}

// Band k's red: half a step darker than the band below, up to full red.
int BandRed(int band) { return static_cast<int>(std::min(255.0f, 0.5f * static_cast<float>(band + 1))); }

int BandCount(int screenHeight) { return screenHeight / kBandHeight + 1; }

}  // namespace

void DrawBackgroundBands(int screenWidth, int screenHeight) {
  for (int band = 0; band < BandCount(screenHeight); ++band) {
    SetColor(BandRed(band), 0, 0);  // alpha stays as it is
    DrawRect(0, static_cast<float>(kBandHeight * band), static_cast<float>(screenWidth), kBandHeight);
  }
}

std::vector<ScreenRect> UncoveredParts(const ScreenRect& area, const std::vector<ScreenRect>& cover) {
  std::vector<ScreenRect> parts;
  if (area.x0 >= area.x1 || area.y0 >= area.y1) return parts;
  // Strips between every two neighbouring top or bottom edges: inside a strip
  // each cover either spans its whole height or misses it.
  std::vector<float> edges = {area.y0, area.y1};
  for (const ScreenRect& c : cover) {
    if (c.x0 >= c.x1 || c.y0 >= c.y1) continue;
    edges.push_back(std::clamp(c.y0, area.y0, area.y1));
    edges.push_back(std::clamp(c.y1, area.y0, area.y1));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<std::pair<float, float>> spans;
  std::vector<size_t> open, next;  // the parts that end at the strip's top, at its bottom
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const float top = edges[e], bottom = edges[e + 1];
    spans.clear();
    for (const ScreenRect& c : cover)
      if (c.y0 <= top && bottom <= c.y1 && c.x0 < c.x1 && c.x0 < area.x1 && area.x0 < c.x1)
        spans.emplace_back(std::max(c.x0, area.x0), std::min(c.x1, area.x1));
    std::sort(spans.begin(), spans.end());
    auto addGap = [&](float left, float right) {
      if (left >= right) return;
      // A gap the strip above had too grows downwards instead of starting anew.
      for (size_t i : open) {
        ScreenRect& above = parts[i];
        if (above.x0 == left && above.x1 == right && above.y1 == top) {
          above.y1 = bottom;
          next.push_back(i);
          return;
        }
      }
      next.push_back(parts.size());
      parts.push_back({left, top, right, bottom});
    };
    float x = area.x0;
    for (const auto& [left, right] : spans) {
      addGap(x, left);
      x = std::max(x, right);
    }
    addGap(x, area.x1);
    open.swap(next);
    next.clear();
  }
  return parts;
}

void DrawBackground(int screenWidth, int screenHeight, const std::vector<ScreenRect>& cover) {
  // A software rasteriser fills the parts of a quad that cover whole tiles of
  // its framebuffer as blocks and works the rest edge by edge: each thin band
  // is all edges, one screen-sized quad nearly all blocks. Sampled nearest,
  // the texels give the bands' very pixels.
  BackgroundState& bg = Background();
  if (bg.screenHeight != screenHeight) {
    if (bg.image) FreeImage(bg.image);
    const int bands = BandCount(screenHeight);
    Pixmap column = CreatePixmap(1, bands);
    for (int band = 0; band < bands; ++band)
      WritePixel(column, 0, band, 0xFF000000u | static_cast<uint32_t>(BandRed(band)) << 16);
    bg.image = ImageFromPixmap(column, 0);
    FreePixmap(column);
    bg.screenHeight = screenHeight;
  }
  // The texture gives the bands' picture when they are drawn upright at their size.
  float scaleX, scaleY;
  GetScale(scaleX, scaleY);
  if (!bg.image || scaleX != 1 || scaleY != 1 || GetRotation() != 0)
    return DrawBackgroundBands(screenWidth, screenHeight);
  // A hair lower than the bands: a pixel whose centre lies exactly on an edge
  // between two bands belongs to the band above it (the rasteriser's rule for
  // the bands), and nearest sampling would give it the texel below the edge.
  // The hair is far above float rounding and far below the gap between any
  // other pixel centre and an edge (10 / window height).
  constexpr float kHair = 1.0f / 1024;
  SetColor(255, 255, 255);  // alpha stays as it is
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(kBandHeight * BandCount(screenHeight));
  if (cover.empty()) return DrawImageRect(bg.image, 0, kHair, w, h, 0);
  // A software rasteriser pays for every pixel it shades, and opaque tiles
  // hide most of the screen: only what shows between them is drawn.
  for (const ScreenRect& part : UncoveredParts({0, kHair, w, kHair + h}, cover))
    DrawImageRectPart(bg.image, 0, kHair, w, h, 0, part.x0, part.y0, part.x1, part.y1);
}
