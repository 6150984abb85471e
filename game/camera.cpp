// The camera and the background.
#include "game/camera.h"

#include <cmath>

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

void DrawBackground(int screenWidth, int screenHeight) {
  float red = 0;
  for (int y = 0; y <= screenHeight; y += 10) {
    red += 0.5f;
    if (red > 255) red = 255;
    SetColor(static_cast<int>(red), 0, 0);  // alpha stays as it is
    DrawRect(0, static_cast<float>(y), static_cast<float>(screenWidth), 10);
  }
}
