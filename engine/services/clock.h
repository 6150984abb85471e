// Milliseconds and sleeping: a real clock, or a virtual one for headless and
// scripted runs so that they are fast and repeat exactly.
#pragma once
#include <cstdint>
#include <string>

// Milliseconds since start-up as a signed 32-bit value (wraps like the real thing).
int32_t MilliSecs();
// The same clock for services that read it all the time (the sound mixer):
// unlike MilliSecs, a read never counts as a loop waiting on the clock.
int32_t PeekMilliSecs();
// Sleeps; on the virtual clock it advances time at once (and also sleeps when
// the run is watched in a window). A quit signal cuts the sleep short.
void Delay(int ms);
// Switches to the virtual clock; realSleep keeps Delay sleeping for real too.
void UseVirtualClock(bool on, bool realSleep = false);
bool UsingVirtualClock();
// While on, the virtual clock moves on without sleeping even in a watched
// run: a replay skips through frames nobody needs to see at their pace.
void FastForward(bool on);
// Advances the virtual clock without sleeping (tests).
void AdvanceVirtualClock(int ms);
// A seed taken from the clock; recorded with --record and replayed with --input,
// so that a recorded play repeats the same random draws.
int32_t SeedFromClock();
// "%d %b %Y" with English month names whatever the locale, e.g. "07 Dec 2026".
std::string CurrentDate();
// "%H:%M:%S", e.g. "15:36:05".
std::string CurrentTime();
// Overrides the wall-clock date/time seen by CurrentDate/CurrentTime (tests);
// an empty text restores the system clock.
void SetFakeDateTime(const std::string& date, const std::string& time);
