// The hazards' passes: fireballs, crushers and darts from the hazard list,
// and the fire bars and lava glow of the field's cells.
#pragma once

struct PlayWorld;

// Moves, draws and collision-tests every hazard; sets the player's hurt flag.
void HazardPass(PlayWorld& world, int screenWidth, int screenHeight);
// Fire bars and lava glow of the cells within 200 pixels of the screen; the
// bars' flames hurt the player and throw embers.
void FireAndLavaPass(PlayWorld& world, int screenWidth, int screenHeight);

// Sine and cosine of whole degrees, exact at multiples of 90.
float SinDeg(int degrees);
float CosDeg(int degrees);
// 1 when (sx, sy) lies within margin pixels of the screen.
inline bool OnScreen(int sx, int sy, int margin, int screenWidth, int screenHeight) {
  return -margin < sx && sx < screenWidth + margin && -margin < sy && sy < screenHeight + margin;
}
