// Small fixtures for the gameplay tests: levels drawn as rows of characters,
// stand-in game images with simple masks, and a fresh world per test.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/services/graphics.h"
#include "game/play_state.h"
#include "game/player.h"

// Level characters: '#' block, 'b' brick (first stage), 'L' lava, 'o' coin,
// 'S' start, 'C' crusher, 'F' fire bar, 'f' fire bar turning back, '1'/'2'
// fireball cells (red 8 / red 7), '<' left launcher, '>' right launcher,
// '.' black (no rule).
uint32_t LevelColour(char cell);
// A pixmap of the rows (row 0 first); the caller frees it.
Pixmap LevelPixmap(const std::vector<std::string>& rows);

// Starts the headless platform; true when the graphics service can build
// pixmaps and images, which the level and mask tests need (a failure otherwise).
bool GraphicsServiceReady();
// Installs stand-in game images: full 64 x 64 tiles, a player whose frame 7
// is a 38 x 112 body (x 45..82, y 16..127 of the 128 x 128 frame), flames
// with a 32 x 32 core.
void InstallFixtureImages();
// Installs the game's own images from Files/241, for tests whose figures
// depend on the shipped art (the hero's mask, the tiles, flames and darts).
void InstallShippedImages();

// A fresh world (empty field) on the heap.
// A small level where every part of a play's state changes: fireballs, a
// crusher, fire bars both ways, launchers both ways, coins and bricks.
extern const std::vector<std::string> kBusyLevel;

std::unique_ptr<PlayWorld> NewWorld();
// A world holding the level of the rows, started as PlayGame starts it.
std::unique_ptr<PlayWorld> StartedWorld(const std::vector<std::string>& rows, int livesOption = 0);

// Input helpers for binding set 1.
PlayerInput Hold(bool right, bool left, bool jump);
// One frame of play at the default 1280 x 960 screen.
void Step(PlayWorld& world, const PlayerInput& input, int slowRun = 0);
