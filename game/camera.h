// The scrolling camera that leads the player, and the red gradient behind the level.
#pragma once

// The camera holds the player's feet at this fraction of the screen's height
// from the top, so the rest of the screen is all that shows below him.
constexpr float kCameraFeetFraction = 0.65f;

struct CameraState {
  float camX = 0, camY = 0;    // world position of the screen's top-left corner
  float leadFraction = 0.35f;  // where across the screen the player is kept
};

// Centres the camera on the start (no clamping yet).
void InitCamera(CameraState& cam, float startX, float startY, int screenWidth, int screenHeight);
// Eases towards the player (position and facing of the previous frame) and
// keeps the view inside the world.
void UpdateCamera(CameraState& cam, float px, float py, int facing, int screenWidth,
                  int screenHeight);
// Fills the screen with 10-pixel bands from black to dark red, drawn as one
// quad from a texture of the bands' colours.
void DrawBackground(int screenWidth, int screenHeight);
// The same picture drawn band by band, a quad each: kept to check and
// measure the texture against.
void DrawBackgroundBands(int screenWidth, int screenHeight);
