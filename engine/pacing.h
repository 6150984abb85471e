// Frame pacing: how long a frame waits before it is presented, so that frames
// follow a steady beat of 1000/60 ms whatever presenting costs on this machine.
// Times here are in thirds of a millisecond, where the beat is a whole number.
#pragma once

constexpr int kBeatThirds = 50;  // 1000/60 ms
constexpr int kCostsKept = 3;    // presentations the allowance looks back on
constexpr int kPresentsKept = 256;  // more than a second of presentations at any rate we reach

struct PaceState {
  int beatOffset = 0;     // thirds by which the beat leads the frame's start (its frameStart)
  int costs[kCostsKept] = {};  // the last presentations' costs in ms, oldest overwritten first
  int costCount = 0;      // how many of costs are filled
  int nextCost = 0;       // the slot the next cost goes to
  double rate = 0;        // smoothed frames per second, unrounded
  int presents[kPresentsKept] = {};  // when the last presentations ended (ms)
  int presentCount = 0, nextPresent = 0;
};

// The ms left before the beat for presenting: the recent cost of presenting
// (the middle of the last three), never less than 2 ms.
int PresentAllowance(const PaceState& pace);
// The time (thirds of a ms) the pacing wait runs to, for a frame begun at
// frameStart (ms); a frame that will not be presented leaves only 2 ms.
long long PaceWaitEnd(const PaceState& pace, int frameStart, bool presenting);
// Ends a frame begun at frameStart that ended at endMs, after a presentation that
// cost presentMs (negative when nothing was presented): sets where the next
// frame's beat lies.
void PaceFrameEnd(PaceState& pace, int frameStart, int endMs, int presentMs);
// Notes a presentation that ended at nowMs.
void NotePresent(PaceState& pace, int nowMs);
// How many of the noted presentations ended less than a second before nowMs.
int PresentsInLastSecond(const PaceState& pace, int nowMs);
