// The playing field: the level image read into four grids of per-cell
// integers, and the per-frame pass that crumbles, spins, fires and draws them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/graphics.h"
#include "game/camera.h"

struct EffectState;

constexpr int kFieldColumns = 512;
constexpr int kFieldRows = 64;
constexpr int kCellSize = 64;
constexpr int kWorldWidth = kFieldColumns * kCellSize;  // 32768
constexpr int kWorldHeight = kFieldRows * kCellSize;    // 4096

enum CellKind {
  KindEmpty = 0, KindBlock = 1, KindFireBar = 2, KindLava = 3, KindCoin = 4, KindBrick1 = 5,
  KindBrick2 = 6, KindBrick3 = 7, KindBrick4 = 8, KindCrumbled = 9, KindLauncherRight = 10,
  KindLauncherLeft = 11
};

// Four grids of 512 x 64 cells, stored column by column so that the passes,
// which walk columns outside and rows inside, read memory in order.
struct PlayingField {
  std::vector<int> kind = std::vector<int>(kFieldColumns * kFieldRows);
  std::vector<int> angle = std::vector<int>(kFieldColumns * kFieldRows);
  std::vector<int> spin = std::vector<int>(kFieldColumns * kFieldRows);
  std::vector<int> hits = std::vector<int>(kFieldColumns * kFieldRows);
  static int Index(int c, int r) { return c * kFieldRows + r; }
  static bool Inside(int c, int r) { return c >= 0 && c < kFieldColumns && r >= 0 && r < kFieldRows; }
  int& Kind(int c, int r) { return kind[Index(c, r)]; }
  int Kind(int c, int r) const { return kind[Index(c, r)]; }
};

// What a level gives the play.
struct LevelInfo {
  float startX = 0, startY = 0;
  int coinsTotal = 0;
};

// 1 for the kinds the player and hazards cannot pass (all but empty, lava, coin).
int IsSolidKind(int kind);
// Solidity of a cell; cells outside the field count as solid, so nothing leaves it.
int SolidCell(const PlayingField& field, int c, int r);

// Reads the level image into the field and appends its fireballs and crushers
// to the hazards. A missing image leaves the field as it was (0 coins, start 0,0).
LevelInfo LoadLevel(PlayingField& field, EffectState& fx,
                    const std::string& path = "levels/001.png");
// The same from a pixmap already loaded; a pixmap smaller than the field is
// read as far as it goes and the cells beyond keep their kind.
LevelInfo LoadLevelPixmap(PlayingField& field, EffectState& fx, Pixmap pixmap);

// Once per frame over every cell: crumble bricks stood on, spin angles, fire launchers.
void FieldEvents(PlayingField& field, EffectState& fx, float camX, float camY, int screenWidth,
                 int screenHeight);
// Draws the tiles near the screen (sprite budget 1).
void DrawFieldTiles(const PlayingField& field, float camX, float camY, int screenWidth,
                    int screenHeight);
// What DrawFieldTiles would hide if it ran now: the rectangles of the opaque
// tiles that the sprite budget lets it draw.
std::vector<ScreenRect> FieldCover(const PlayingField& field, float camX, float camY,
                                   int screenWidth, int screenHeight);
// FieldEvents, then DrawFieldTiles.
void FieldPass(PlayingField& field, EffectState& fx, float camX, float camY, int screenWidth,
               int screenHeight);
