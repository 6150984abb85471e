// The benchmark is not wired in yet.
#include "engine/engine_test.h"

void EngineTest(int, int) {}
