// The real clock counts from start-up; the virtual clock only moves when the
// game sleeps, so headless and scripted runs are fast and repeat exactly.
#include "engine/services/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "engine/services/host.h"
#include "engine/services/input.h"
#include "engine/services/quit_signal.h"

namespace {

struct ClockState {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool virtualOn = false;
  bool realSleep = false;
  bool fastForward = false;
  int64_t virtualMs = 0;
  int64_t virtualWorkMs = 0;  // the part of virtualMs that was not Delay
  int64_t lastSeen = -1;  // spin detection: a loop that only reads the clock must still end
  int sameReads = 0;
  std::chrono::steady_clock::time_point watchStart;  // a watched run's real time at...
  int64_t watchStartMs = 0;                          // ...this virtual time
  std::string fakeDate, fakeTime;
};

ClockState& Clock() {
  static ClockState state;
  return state;
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

// Sleeps until due, or less when the program is asked to quit: the signal
// cuts the sleep short, and a slice of at most 50 ms bounds the wait should
// it arrive just before the sleep began.
void SleepUntil(std::chrono::steady_clock::time_point due) {
  using namespace std::chrono;
  while (QuitSignal() == 0) {
    const auto left = due - steady_clock::now();
    if (left <= steady_clock::duration::zero()) return;
    const auto slice = std::min<steady_clock::duration>(left, milliseconds(50));
    HostSleep(duration_cast<microseconds>(slice));
  }
}

}  // namespace

int32_t PeekMilliSecs() {
  ClockState& c = Clock();
  if (c.virtualOn) return static_cast<int32_t>(static_cast<uint32_t>(c.virtualMs));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - c.start)
                .count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

double PreciseMilliSecs() {
  ClockState& c = Clock();
  if (c.virtualOn) return static_cast<double>(c.virtualMs);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.start)
      .count();
}

double ProcessCpuMilliSecs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WorkMilliSecs() {
  ClockState& c = Clock();
  if (c.virtualOn) return static_cast<double>(c.virtualWorkMs);
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  const double own = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  static const double cores = std::max(1u, std::thread::hardware_concurrency());
  return own + (ProcessCpuMilliSecs() - own) / cores;
}

int32_t MilliSecs() {
  ClockState& c = Clock();
  if (!c.virtualOn) return PeekMilliSecs();
  if (c.virtualMs == c.lastSeen) {
    // A busy-wait on the clock alone would never end on a clock that only
    // moves on Delay; let many reads in a row count as a millisecond passing.
    if (++c.sameReads >= 1000) {
      c.sameReads = 0;
      c.virtualMs += 1;
    }
  } else {
    c.sameReads = 0;
  }
  c.lastSeen = c.virtualMs;
  return static_cast<int32_t>(static_cast<uint32_t>(c.virtualMs));
}

void Delay(int ms) {
  ClockState& c = Clock();
  if (ms < 0) ms = 0;
  if (c.virtualOn) {
    c.virtualMs += ms;
    if (!c.realSleep) return;
    // A watched run sleeps only while its virtual clock is ahead of the real
    // one, so the time drawing and presenting take counts toward its waits as
    // it does on the real clock. Far behind (a stall), it lets the lag go
    // rather than rush to catch up; fast-forwarded time is never waited for.
    auto now = std::chrono::steady_clock::now();
    auto due = c.watchStart + std::chrono::milliseconds(c.virtualMs - c.watchStartMs);
    if (c.fastForward || now - due > std::chrono::milliseconds(100)) {
      c.watchStart = now;
      c.watchStartMs = c.virtualMs;
      return;
    }
    SleepUntil(due);
    return;
  }
  SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void UseVirtualClock(bool on, bool realSleep) {
  ClockState& c = Clock();
  c.virtualOn = on;
  c.realSleep = realSleep;
  c.watchStart = std::chrono::steady_clock::now();
  c.watchStartMs = c.virtualMs;
}

bool UsingVirtualClock() { return Clock().virtualOn; }

void FastForward(bool on) { Clock().fastForward = on; }

void AdvanceVirtualClock(int ms) {
  Clock().virtualMs += ms;
  Clock().virtualWorkMs += ms;
}

int32_t SeedFromClock() {
  int seed = 0;
  if (ScriptedSeed(seed)) return seed;
  seed = MilliSecs();
  RecordSeed(seed);
  return seed;
}

std::string CurrentDate() {
  ClockState& c = Clock();
  if (!c.fakeDate.empty()) return c.fakeDate;
  std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, kMonths[tm.tm_mon % 12],
                tm.tm_year + 1900);
  return buf;
}

std::string CurrentTime() {
  ClockState& c = Clock();
  if (!c.fakeTime.empty()) return c.fakeTime;
  std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void SetFakeDateTime(const std::string& date, const std::string& time) {
  Clock().fakeDate = date;
  Clock().fakeTime = time;
}
