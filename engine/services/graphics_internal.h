// What the rest of the platform layer needs from the drawing service beyond
// its public interface: start-up and shutdown, and the window for input.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

// Picks the backend once at start-up. With headless false it starts SDL's
// video system; when that fails (no display) it falls back to the headless
// renderer and returns false.
bool InitGraphicsService(bool headless);
// Names the program for the desktop before the video system starts: appId
// becomes the window's X11 class and Wayland app id (docks match it to the
// desktop entry), appName what SDL tells the system. Empty names are skipped;
// a class the player set in the environment wins.
void NameDesktopApp(const std::string& appId, const std::string& appName);
// Closes the window (restoring the desktop mode) and stops SDL's video system.
// Images, pixmaps and fonts stay loaded. Safe to call twice.
void ShutdownGraphicsService();
// True when drawing is only counted, never rasterised.
bool GraphicsHeadless();
// The open SDL window, or null (headless or closed).
SDL_Window* GraphicsWindow();
// SDL's id of that window, 0 when none.
uint32_t GraphicsWindowId();
// On (the default), draws skip the clear margins of sprites and use a cheaper
// blend where it gives the same pixels; off draws everything literally, so
// tests can compare the two.
void SetDrawShortcuts(bool on);
