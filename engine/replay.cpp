// Run facts: "<frame> <verb> <numbers>" lines of the input script.
#include "engine/replay.h"

#include <vector>

#include "engine/services/log.h"
#include "engine/services/input.h"
#include "engine/services/platform.h"
#include "engine/setup_file.h"

namespace {
struct ReplayState {
  bool recordedSettings = false;  // in place of the player's
};
ReplayState& Replay() {
  static ReplayState state;
  return state;
}
}  // namespace

bool IsReplay() { return !GetPlatformOptions().inputScript.empty(); }

bool PlaysRecordedSettings() { return Replay().recordedSettings; }

// The recorded facts are applied first, and then the settings in force are recorded. A recording
// made while replaying therefore repeats the facts it played with.
void UsePlaySettingsOfTheRecording() {
  SetupState& s = Setup();
  std::vector<int> v;
  bool replayed = false;
  if (ReplayRunFact("slowsystem", v)) {
    // Any recorded value other than 1 turns slow-system mode off.
    s.settings[kSetSlowSystem] = v[0] == 1 ? 1 : 0;
    replayed = true;
  }
  // The recording names every binding in force; the others were unbound.
  if (ScriptHasRunFact("binding")) {
    // Every binding is cleared before the recorded ones are applied, because unrecorded keys were
    // unbound. Recorded indexes of 100 or more are skipped.
    for (int& code : s.keyBindings) code = 0;
    while (ReplayRunFact("binding", v)) {
      if (v[0] < 100) s.keyBindings[v[0]] = v[1];
    }
    replayed = true;
  }
  Replay().recordedSettings = replayed;
  if (replayed) WriteLog("\tPlaying with the recorded slow-system mode and bindings");

  // Each fact is stamped with the current flip count.
  long frame = FlipsSoFar();
  RecordRunFact("slowsystem", {s.settings[kSetSlowSystem]}, frame);
  bool any = false;
  for (int i = 0; i < 100; ++i) {
    if (s.keyBindings[i] <= 0) continue;
    RecordRunFact("binding", {i, s.keyBindings[i]}, frame);
    any = true;
  }
  // With nothing bound, the entry {0, 0} still gives the script a "binding" fact. A replay of it
  // clears all bindings and then sets key 0 to 0.
  if (!any) RecordRunFact("binding", {0, 0}, frame);
}

bool PlayedWidescreen(bool chosenWide) {
  std::vector<int> v;
  // A recorded value overrides the chosen mode, and the result is recorded on every call.
  bool wide = ReplayRunFact("widescreen", v) ? v[0] == 1 : chosenWide;
  RecordRunFact("widescreen", {wide ? 1 : 0}, FlipsSoFar());
  return wide;
}

bool ReplayEngineTestOutcome(EngineTestOutcome& outcome) {
  std::vector<int> v;
  if (!ReplayRunFact("enginetest", v)) return false;
  outcome.frames = v[0];
  // v holds the frames, then budgets 1 to 3, then slow-system; limits[0] is left as it was.
  for (int i = 1; i <= 3; ++i) outcome.limits[i] = v[i];
  outcome.slowSystem = v[4] == 1 ? 1 : 0;
  return true;
}

void RecordEngineTestOutcome(const EngineTestOutcome& outcome, long startFrame) {
  RecordRunFact("enginetest",
                {outcome.frames, outcome.limits[1], outcome.limits[2], outcome.limits[3],
                 outcome.slowSystem},
                startFrame);
}
