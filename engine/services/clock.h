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
// The same clock in fractions of a millisecond, for measuring frames.
double PreciseMilliSecs();
// CPU time the whole process has used so far (every thread, the graphics
// driver's included), in ms.
double ProcessCpuMilliSecs();
// A clock of the work the game does, not of its waiting: on the real clock
// the CPU time of the calling thread plus that of the process's other threads
// (the graphics driver's) shared over the machine's cores, so other programs
// that take the cores meanwhile do not count; on the virtual clock, the time
// it was advanced by anything but Delay (work and presenting in tests).
double WorkMilliSecs();
// Sleeps; on the virtual clock it advances time at once (and also sleeps when
// the run is watched in a window).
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
