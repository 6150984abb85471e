// The desktop host: sleeps are the system's, and files are already where the
// player keeps them.
#ifndef __EMSCRIPTEN__
#include <chrono>
#include <thread>

#include "engine/services/host.h"

void HostSleep(std::chrono::microseconds time) { std::this_thread::sleep_for(time); }
void HostFrameShown() {}
void HostBeginSave(const std::string&) {}
void HostFileSaved(const std::string&) {}
void HostEndSave(const std::string&) {}
void HostRunEnded() {}
void HostEchoLog(const std::string&) {}
#endif
