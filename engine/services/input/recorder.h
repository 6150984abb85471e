// --record: writes what the player does as an input script, line by line and
// flushed as it goes, so a crash keeps everything up to it.
#pragma once
#include <string>

#include "engine/services/input/event_path.h"

bool OpenRecording(const std::string& path);
void CloseRecording();
bool IsRecording();
// Events of an idle pump follow one "<frame> idle <n>" line, so a replay
// delivers them at the same idle pump.
void RecordEvent(long frame, long pump, const InputEvent& event);
// The recorder as the event path's sink: what the path is handed, written down.
void RecorderSink(const InputEvent& event, const EventStamp& stamp);
// The pointer's position, written only when it moved since the last line.
void RecordMouse(long frame, long pump, float x, float y);
// The pointer moved without the player (MoveMouse): not worth a line.
void NoteMouse(float x, float y);
void RecordSeedLine(long frame, int seed);
// A fact of the run that is not input, as "<frame> <verb> <values>".
void RecordFactLine(long frame, const std::string& verbAndValues);
