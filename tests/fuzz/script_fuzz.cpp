// The --input script parser on any text, then the script played for a few
// hundred frames (with idle pumps) while every input query is asked.
#include "engine/services/input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void CheckInputState() {
  for (int key = 0; key < 256; ++key) {
    const int down = KeyDown(key);
    FUZZ_CHECK(down == 0 || down == 1, "KeyDown is not 0 or 1");
    FUZZ_CHECK(KeyHit(key) >= 0, "negative key hits");
  }
  for (int button = 1; button <= 3; ++button) FUZZ_CHECK(MouseHit(button) >= 0, "negative mouse hits");
  for (int n = 0; n < 300 && GetChar() != 0; ++n) {
  }
  for (int port = 0; port < 4; ++port) {
    for (float axis : {JoyX(port), JoyY(port), JoyZ(port), JoyR(port), JoyU(port), JoyV(port)}) {
      FUZZ_CHECK(axis >= -1 && axis <= 1, "joystick axis outside -1..1");
    }
    const float hat = JoyHat(port);
    FUZZ_CHECK(hat == -1 || (hat >= 0 && hat < 1), "hat outside its range");
    for (int button = 0; button < 32; ++button) JoyDown(button, port);
    if (!JoyConnected(port)) {
      FUZZ_CHECK(JoyX(port) == 0 && JoyHat(port) == -1 && !JoyDown(0, port),
                 "an empty port reads as held");
    }
  }
}

}  // namespace

int FuzzScript(const uint8_t* data, size_t size) {
  EnsureFuzzPlatform();
  ResetInput();
  std::string why;
  const bool ok = ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), &why);
  FUZZ_CHECK(ok || !why.empty(), "a rejected script gives no reason");
  if (ok) {
    // Every flip plays the script; the state is checked every eighth one
    // (checking costs far more than the playing).
    for (long flip = 1; flip <= 240; ++flip) {
      OnFlip(flip);
      if (flip % 7 == 0) IdleWait();
      if (flip % 8 == 0) CheckInputState();
    }
    int seed = 0;
    ScriptedSeed(seed);
  }
  ResetInput();
  return 0;
}

ZANKU_FUZZ_TARGET("script", FuzzScript)
