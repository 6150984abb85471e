// The frame routine every screen runs: BeginFrame, draw, EndFrame. EndFrame
// is the engine's hub: volumes, global keys, overlays, pacing and presenting.
#pragma once
#include <list>
#include <string>

#include "engine/pacing.h"

// An on-screen message.
struct ment {
  int tick = 0;     // frames shown so far
  std::string txt;  // the message
  int c = 0;        // category given by the caller
};

struct FrameState {
  int frameStart = 0;  // MilliSecs when the current frame began
  int frameMs = 0;
  int fpsAverage = 0, fpsShown = 0;
  int dropFrame = 0;  // flips every EndFrame; slow-system mode skips drawing on 1
  int drawCount[20] = {};
  int drawLimit[20] = {};
  int overlayOn = 0;
  int gcCollected = 0;
  int settingsOpen = 0;
  int mouseX = 0, mouseY = 0, prevMouseX = 0, prevMouseY = 0;
  int mouseHit1 = 0, mouseHit2 = 0;
  int blendKind = 1;
  std::list<ment> messages;
  PaceState pace;  // the beat frames are presented on
  double workStart = 0;    // WorkMilliSecs when the current frame began
  double workMs = 0;         // the last frame's work, the driver's included (WorkMilliSecs)
  double presentCostMs = 0;  // how long presenting the last frame took
};
FrameState& Frame();

// Clears the screen when clear is 1 and zeroes draw counters 1..10.
void BeginFrame(int clear);
// Ends a frame; returns the pause menu's answer when it ran (99 = quit), else 0.
int EndFrame(int showPointer);
// The end of EndFrame, for screens that present a frame without it: sends the
// drawing to the driver and waits for the beat...
void WaitForTheBeat(FrameState& f, bool present);
// ...then presents (when present) and measures the frame.
void PresentOnTheBeat(FrameState& f, bool present);
// Appends an on-screen message.
void AddMessage(const std::string& text, int c);
// Draws and ages the on-screen messages (part of EndFrame).
void DrawMessages();
