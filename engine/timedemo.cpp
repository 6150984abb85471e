// The timedemo's measuring, its floor and its line.
#include "engine/timedemo.h"

#include <algorithm>
#include <cstdio>

#include "engine/frame.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/log.h"

namespace {

struct TimedemoState {
  int limit = -1;
  std::vector<double> ends;  // when each measured frame was presented
  double cpuAtFirst = 0;
  double cpuAtLast = 0;
};
TimedemoState& Demo() {
  static TimedemoState state;
  return state;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

void NoteEnd(TimedemoState& d) {
  d.ends.push_back(PreciseMilliSecs());
  d.cpuAtLast = ProcessCpuMilliSecs();
  if (d.ends.size() == 1) d.cpuAtFirst = d.cpuAtLast;
}

// "frames=N fps=F p50_ms=A p95_ms=B p99_ms=C over17_5=P over33=Q cpu_ms=X"
std::string FiguresText(const FrameFigures& f) {
  char text[256];
  std::snprintf(text, sizeof text,
                "frames=%d fps=%.2f p50_ms=%.2f p95_ms=%.2f p99_ms=%.2f over17_5=%.2f over33=%.2f "
                "cpu_ms=%.2f",
                f.frames, f.fps, f.p50Ms, f.p95Ms, f.p99Ms, f.over17_5, f.over33, f.cpuMs);
  return text;
}

}  // namespace

FrameFigures SumUpFrames(const std::vector<double>& endsMs, double cpuMs) {
  FrameFigures r;
  if (endsMs.size() < 2) return r;
  std::vector<double> periods;
  for (size_t i = 1; i < endsMs.size(); ++i) periods.push_back(endsMs[i] - endsMs[i - 1]);
  r.frames = static_cast<int>(periods.size());
  const double span = endsMs.back() - endsMs.front();
  r.fps = span > 0 ? r.frames * 1000.0 / span : 0;
  auto share = [&](double ms) {
    return 100.0 * static_cast<double>(std::count_if(periods.begin(), periods.end(),
                                                     [&](double t) { return t > ms; })) /
           r.frames;
  };
  r.over17_5 = share(17.5);
  r.over33 = share(33);
  r.cpuMs = cpuMs / r.frames;
  std::sort(periods.begin(), periods.end());
  r.p50Ms = Percentile(periods, 0.50);
  r.p95Ms = Percentile(periods, 0.95);
  r.p99Ms = Percentile(periods, 0.99);
  return r;
}

std::string TimedemoLine(const FrameFigures& play, const FrameFigures& floor) {
  char tail[96];
  std::snprintf(tail, sizeof tail, " floor_p95_ms=%.2f floor_cpu_ms=%.2f", floor.p95Ms, floor.cpuMs);
  return "timedemo: " + FiguresText(play) + tail;
}

std::string TimedemoFloorLine(const FrameFigures& floor) {
  return "timedemo floor: " + FiguresText(floor);
}

void StartTimedemo(int limit) {
  TimedemoState& d = Demo();
  d = TimedemoState();
  d.limit = limit;
}

bool NoteTimedemoFrame() {
  TimedemoState& d = Demo();
  NoteEnd(d);
  // The first frame only starts the clock: n frames need n + 1 ends.
  return d.limit >= 0 && static_cast<int>(d.ends.size()) > d.limit;
}

void FinishTimedemo() {
  TimedemoState& d = Demo();
  const FrameFigures play = SumUpFrames(d.ends, d.cpuAtLast - d.cpuAtFirst);
  // The least the machine needs for the same frames: clear, wait for the
  // beat and present, in the same window and on the same beat.
  TimedemoState floor;
  FrameState& f = Frame();
  for (int i = 0; i <= play.frames; ++i) {
    BeginFrame(1);
    WaitForTheBeat(f, true);
    PresentOnTheBeat(f, true);
    NoteEnd(floor);
  }
  const FrameFigures floorFigures = SumUpFrames(floor.ends, floor.cpuAtLast - floor.cpuAtFirst);
  // The floor's own stutters first: what the machine does to frames that
  // cost nothing, beside the play's line, which stays the last.
  for (const std::string& line : {TimedemoFloorLine(floorFigures), TimedemoLine(play, floorFigures)}) {
    WriteLog(line);
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
}
