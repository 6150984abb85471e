// The recorder keeps its file open and flushes every line.
#include "engine/services/input/recorder.h"

#include <cstdio>

#include "engine/services/input/script.h"

namespace {

// Writes an input script to one open file, line by line, with each line prefixed by its frame and
// flushed at once. Events arrive either from the event path through RecorderSink or directly
// through RecordEvent and RecordMouse. Events stamped with an idle pump get one idle marker per
// frame and pump before them. RecordMouse skips a position equal to the last one written or noted.
// Seed and fact lines bypass the idle markers altogether.
struct RecorderState {
  std::FILE* file = nullptr;
  bool markerWritten = false;
  // The frame and pump of the last idle marker written, so that every event of one batch shares a
  // single marker.
  long markerFrame = -1, markerPump = -1;
  float mouseX = 0, mouseY = 0;
};

RecorderState& Recorder() {
  static RecorderState state;
  return state;
}

void WriteRecordLine(long frame, const std::string& text) {
  RecorderState& r = Recorder();
  std::fprintf(r.file, "%ld %s\n", frame, text.c_str());
  std::fflush(r.file);
}

void OpenBatch(long frame, long pump) {
  RecorderState& r = Recorder();
  // Events of the flip's own pump need no marker, since the frame alone places them.
  if (pump == kFlipPump) return;
  if (r.markerWritten && r.markerFrame == frame && r.markerPump == pump) return;
  WriteRecordLine(frame, "idle " + std::to_string(pump));
  r.markerWritten = true;
  r.markerFrame = frame;
  r.markerPump = pump;
}

}  // namespace

bool OpenRecording(const std::string& path) {
  CloseRecording();
  RecorderState& r = Recorder();
  r.file = std::fopen(path.c_str(), "w");
  if (!r.file) return false;
  // A new recording starts with no marker and the remembered pointer at 0,0, so the first move
  // away from the origin is written.
  r.markerWritten = false;
  r.mouseX = r.mouseY = 0;
  std::fputs("# Space Zanku input recording: <frame> <verb> <arguments>\n", r.file);
  std::fflush(r.file);
  return true;
}

void CloseRecording() {
  RecorderState& r = Recorder();
  if (r.file) std::fclose(r.file);
  r.file = nullptr;
}

bool IsRecording() { return Recorder().file != nullptr; }

void RecordEvent(long frame, long pump, const InputEvent& event) {
  if (!IsRecording()) return;
  OpenBatch(frame, pump);
  if (event.type == InputEventType::MouseMove) NoteMouse(event.x, event.y);
  WriteRecordLine(frame, FormatScriptEvent(event));
}

void RecorderSink(const InputEvent& event, const EventStamp& stamp) {
  // Within a pump the pointer is written once, where it ended up (RecordMouse).
  if (event.type == InputEventType::MouseMove && stamp.inPump) return;
  RecordEvent(stamp.frame, stamp.pump, event);
}

void RecordMouse(long frame, long pump, float x, float y) {
  RecorderState& r = Recorder();
  // The exact float comparison means any change at all writes a line. RecordEvent then remembers
  // the new position through NoteMouse.
  if (!r.file || (x == r.mouseX && y == r.mouseY)) return;
  InputEvent move;
  move.type = InputEventType::MouseMove;
  move.x = x;
  move.y = y;
  RecordEvent(frame, pump, move);
}

void NoteMouse(float x, float y) {
  Recorder().mouseX = x;
  Recorder().mouseY = y;
}

void RecordSeedLine(long frame, int seed) {
  if (IsRecording()) WriteRecordLine(frame, "seed " + std::to_string(seed));
}

void RecordFactLine(long frame, const std::string& verbAndValues) {
  if (IsRecording()) WriteRecordLine(frame, verbAndValues);
}
