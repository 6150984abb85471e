// A frame waits until the beat minus what presenting is expected to cost, so
// the presented frame lands on the beat: a fast presentation (a GPU) keeps the
// old 2 ms allowance, a slow one (a software rasteriser drawing in the flip)
// is counted in full instead of stretching every frame.
#include "engine/pacing.h"

#include <algorithm>

namespace {
constexpr int kLeastAllowanceMs = 2;
// How far behind the beat the frames may fall and still catch it up: four beats.
constexpr int kCatchUpThirds = 4 * kBeatThirds;
}  // namespace

int PresentAllowance(const PaceState& pace) {
  // The middle of the last three: a cost that rises for good is counted from
  // its second frame on, while one hitch (the window system busy for once) is
  // not. Counting a hitch would present the next frames at once, ahead of the
  // beat, and the frame after them would wait out all they gained: a second
  // stutter for every hitch.
  // Slots not filled yet hold 0: the first frames take the least allowance.
  static_assert(kCostsKept == 3, "the middle of three");
  const int a = pace.costs[0], b = pace.costs[1], c = pace.costs[2];
  const int middle = std::max(std::min(a, b), std::min(std::max(a, b), c));
  return std::max(kLeastAllowanceMs, middle);
}

long long PaceWaitEnd(const PaceState& pace, int frameStart, bool presenting) {
  int allowance = presenting ? PresentAllowance(pace) : kLeastAllowanceMs;
  return 3LL * frameStart - pace.beatOffset + kBeatThirds - 3LL * allowance;
}

void PaceFrameEnd(PaceState& pace, int frameStart, int endMs, int presentMs) {
  if (presentMs >= 0) {
    pace.costs[pace.nextCost] = presentMs;
    pace.nextCost = (pace.nextCost + 1) % kCostsKept;
    pace.costCount = std::min(pace.costCount + 1, kCostsKept);
  }
  long long start = 3LL * frameStart - pace.beatOffset;
  long long end = 3LL * endMs;
  long long late = end - (start + kBeatThirds);
  // Every frame keeps the beat it was due on: one that ends early has the
  // next wait for the beat (or a cheap presentation would run it fast), and
  // one that ends late has the next frames skip the wait until they are back
  // on it, so a moment's stall (the window system, another program, the
  // machine's host) costs no frames over the second and the play keeps pace
  // with the clock. A longer stall (a load, the window hidden) is made up for
  // only its last few beats: the frames after it are not rushed for long.
  pace.beatOffset = static_cast<int>(std::min(late, static_cast<long long>(kCatchUpThirds)));
}

void NotePresent(PaceState& pace, int nowMs) {
  pace.presents[pace.nextPresent] = nowMs;
  pace.nextPresent = (pace.nextPresent + 1) % kPresentsKept;
  pace.presentCount = std::min(pace.presentCount + 1, kPresentsKept);
}

int PresentsInLastSecond(const PaceState& pace, int nowMs) {
  int count = 0;
  for (int i = 0; i < pace.presentCount; ++i)
    if (nowMs - pace.presents[i] < 1000) ++count;
  return count;
}
