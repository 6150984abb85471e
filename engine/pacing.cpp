// A frame waits until the beat minus what presenting is expected to cost, so
// the presented frame lands on the beat: a fast presentation (a GPU) keeps the
// old 2 ms allowance, a slow one (a software rasteriser drawing in the flip)
// is counted in full instead of stretching every frame.
#include "engine/pacing.h"

#include <algorithm>

namespace {
constexpr int kLeastAllowanceMs = 2;
// How late a frame may end and keep the beat: presenting on a software
// rasteriser varies by a few ms from one frame to the next.
constexpr int kLateThirds = 12;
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
  // A frame that ends up to 4 ms late stays on the beat (the next one waits
  // that much less), so neither the millisecond clock's rounding nor a
  // presentation a little dearer than the last ones adds up to a slower beat.
  // So does every frame that ends early, whatever its presentation cost: the
  // next one waits for the beat too, or a cheap presentation would run the
  // beat fast. Only a later one starts the next beat from its own end.
  bool onBeat = late < kLateThirds;
  pace.beatOffset = onBeat ? static_cast<int>(late) : 0;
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
