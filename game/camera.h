// The scrolling camera that leads the player, and the red gradient behind the level.
#pragma once
#include <vector>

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
// A rectangle on the screen, from (x0, y0) to (x1, y1) in virtual pixels.
struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The parts of area that none of the cover rectangles covers, as rectangles
// whose edges are those of area and of the covers (so they meet the covers
// without a gap or a seam), and as few as a sweep from the top gives.
std::vector<ScreenRect> UncoveredParts(const ScreenRect& area, const std::vector<ScreenRect>& cover);

// Fills the screen with 10-pixel bands from black to dark red, drawn from a
// texture of the bands' colours; where something opaque will be drawn over it
// (cover), it is left out.
void DrawBackground(int screenWidth, int screenHeight, const std::vector<ScreenRect>& cover = {});
// The same picture drawn band by band, a quad each: kept to check and
// measure the texture against.
void DrawBackgroundBands(int screenWidth, int screenHeight);
