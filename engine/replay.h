// What a recording holds beside the input, and how a replay uses it: the
// settings that change play and the engine test's outcome are the recorded
// run's, not the replaying machine's, so a replay plays the same game anywhere.
#pragma once

// A run that plays a script (--input).
bool IsReplay();

// After "Setup.ini" is read: a script that holds the recorded slow-system
// mode and bindings puts them in place of the player's; then a recording
// notes the ones in force.
void UsePlaySettingsOfTheRecording();
// The run plays with a recording's settings: they are not the player's, so
// it never writes them.
bool PlaysRecordedSettings();

// The shape of the virtual screen for one opening of the graphics mode: the
// recorded one in a replay that holds it, else the chosen mode's. Recorded.
bool PlayedWidescreen(bool chosenWide);

// What one run of the engine test left behind.
struct EngineTestOutcome {
  int frames = 0;      // frames it drew
  int limits[4] = {};  // budgets 1..3
  int slowSystem = 0;  // the slow-system setting afterwards
};
// The recorded outcome of the test about to run, when the script holds one.
bool ReplayEngineTestOutcome(EngineTestOutcome& outcome);
// Notes the outcome of the test that began at the flip given.
void RecordEngineTestOutcome(const EngineTestOutcome& outcome, long startFrame);
