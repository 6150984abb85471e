// The timedemo: a recorded play's frames measured on the real clock, then as
// many frames of a floor (clear and present, nothing else) in the same
// window, summed up in one line that sets the two side by side.
#pragma once
#include <string>
#include <vector>

// What a run of frames cost.
struct FrameFigures {
  int frames = 0;
  double fps = 0;
  double p50Ms = 0, p95Ms = 0, p99Ms = 0;  // frame periods (present to present)
  double over17_5 = 0, over33 = 0;          // percent of periods longer than these ms
  double cpuMs = 0;                         // process CPU time per frame
};
// The figures of frames that ended at the times given (ms, one more than the
// frames) and used cpuMs of CPU time between the first and the last.
FrameFigures SumUpFrames(const std::vector<double>& endsMs, double cpuMs);
// "timedemo: frames=N fps=F p50_ms=A ... floor_p95_ms=D floor_cpu_ms=Y".
std::string TimedemoLine(const FrameFigures& play, const FrameFigures& floor);
// "timedemo floor: frames=N fps=F ... cpu_ms=Y": all of the floor's figures,
// to tell the machine's own stutters from the game's.
std::string TimedemoFloorLine(const FrameFigures& floor);

// Starts measuring a play: frames up to limit are measured (all when limit < 0).
void StartTimedemo(int limit);
// Notes that a frame of the play was presented; true once the frames asked
// for are measured.
bool NoteTimedemoFrame();
// Draws the floor for as many frames as the play had, then writes the floor's
// line and the timedemo line, in that order, to the log and to standard output.
void FinishTimedemo();
