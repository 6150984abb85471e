// Input scripts: "<frame> <verb> <arguments>" lines read into a queue of
// events, played back a frame at a time, and the same lines written back
// by the recorder.
#pragma once
#include <string>
#include <vector>

#include "engine/services/input/input_event.h"

struct ScriptItem {
  long frame = 0;
  bool idle = false;  // an "idle" marker: the events after it wait for an idle pump
  long pump = 0;      // of a marker: the idle pump since the flip they wait for (0: the next)
  InputEvent event;
};
struct ScriptSeedItem {
  long frame = 0;
  int value = 0;
};
// A fact of the recorded run that is not input ("slowsystem 1", "enginetest
// 16 1000 500 250 1"): a verb and its whole numbers.
struct ScriptFact {
  long frame = 0;
  std::string verb;
  std::vector<int> values;
};
struct ParsedScript {
  std::vector<ScriptItem> items;  // stably sorted by frame
  std::vector<ScriptSeedItem> seeds;
  std::vector<ScriptFact> facts;  // in file order
};

// Reads script text; false with "line N: why" on the first bad line.
bool ParseScriptText(const std::string& text, ParsedScript& out, std::string* why);
// One event as the verb and arguments of a script line ("press Z", "joy 0 hat 0.25").
std::string FormatScriptEvent(const InputEvent& event);

struct ScriptQueue {
  ParsedScript script;
  size_t next = 0;
  size_t nextSeed = 0;
  std::vector<bool> factTaken;  // by index into script.facts
  bool loaded = false;
};
ScriptQueue& Script();

// Makes the parsed script the one being played, from its start.
void InstallScript(ParsedScript script);
void ClearScript();
// Delivers every event due by this frame, stopping before this frame's
// first idle marker (those events belong to the idle pumps after the flip).
int DeliverDueEvents(long frame);
// At the given idle pump since the flip of this frame: delivers the next
// batch (across one idle marker) when it is due. Returns the items consumed.
int DeliverIdleBatch(long frame, long pump);
// As if time had passed: when nothing more is due in this frame, delivers
// the next frame's first batch.
int DeliverNextBatch(long frame);
// Pops the first seed due by this frame.
bool PopScriptSeed(long frame, int& seed);
// Pops the first fact of this verb due by this frame.
bool PopScriptFact(const std::string& verb, long frame, std::vector<int>& values);
