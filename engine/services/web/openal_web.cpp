// In a browser tab there is no OpenAL library to load: the "OpenAL ..."
// drivers are not offered, and SDL's output (over Web Audio) plays the mix.
#ifdef __EMSCRIPTEN__
#include "engine/services/audio/outputs.h"

bool LoadOpenAL(std::vector<std::string>& devices) {
  devices.clear();
  return false;
}
bool OpenOpenALOutput(const std::string&) { return false; }
void CloseOpenALOutput() {}
#endif
