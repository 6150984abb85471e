// A frame waits until the beat minus what presenting is expected to cost, so
// the presented frame lands on the beat: a fast presentation (a GPU) keeps the
// old 2 ms allowance, a slow one (a software rasteriser drawing in the flip)
// is counted in full instead of stretching every frame.
#include "engine/pacing.h"

#include <algorithm>

namespace {
constexpr int kLeastAllowanceMs = 2;
}  // namespace

int PresentAllowance(const PaceState& pace) {
  // The upper median: the smallest cost that at least half the others do not exceed.
  const int n = pace.costCount;
  int median = 0;
  for (int i = 0; i < n; ++i) {
    int below = 0;
    for (int j = 0; j < n; ++j) below += pace.costs[j] < pace.costs[i] ? 1 : 0;
    if (below <= n / 2 && (median == 0 || pace.costs[i] > median)) median = pace.costs[i];
  }
  return std::max(kLeastAllowanceMs, median);
}

long long PaceWaitEnd(const PaceState& pace, int frameStart, bool presenting) {
  int allowance = presenting ? PresentAllowance(pace) : kLeastAllowanceMs;
  return 3LL * frameStart - pace.beatOffset + kBeatThirds - 3LL * allowance;
}

int PaceFrameEnd(PaceState& pace, int frameStart, int endMs, int presentMs) {
  if (presentMs >= 0) {
    pace.costs[pace.nextCost] = presentMs;
    pace.nextCost = (pace.nextCost + 1) % 8;
    pace.costCount = std::min(pace.costCount + 1, 8);
  }
  long long start = 3LL * frameStart - pace.beatOffset;
  long long end = 3LL * endMs;
  long long late = end - (start + kBeatThirds);
  // A frame that ends within a clock tick of the beat stays on it, so the
  // millisecond clock's rounding does not add up to a slower beat; one that
  // ends earlier or later starts the next beat from its own end.
  pace.beatOffset = (late > -3 && late < 3) ? static_cast<int>(late) : 0;
  long long next = end - pace.beatOffset;
  return static_cast<int>(std::max(1LL, next - start));
}
