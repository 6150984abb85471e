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

void DrawBackground(int screenWidth, int screenHeight) {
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
  DrawImageRect(bg.image, 0, kHair, static_cast<float>(screenWidth),
                static_cast<float>(kBandHeight * BandCount(screenHeight)), 0);
}
