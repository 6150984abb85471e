// Placeholder so the tree links until the real service lands; replaced by its owner.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "engine/services/input.h"

// Every query returns zero, empty or false, so callers see no keys, mouse buttons, joysticks,
// focus loss or close request. The void calls do nothing.
int KeyDown(int key) { return 0; }
int KeyHit(int key) { return 0; }
int GetChar() { return 0; }
void FlushKeys() {  }
int MouseDown(int button) { return 0; }
int MouseHit(int button) { return 0; }
void FlushMouse() {  }
float VirtualMouseX() { return 0; }
float VirtualMouseY() { return 0; }
void MoveMouse(float x, float y) {  }
void HideMouse() {  }
void ShowMouse() {  }
int AppTerminate() { return 0; }
int JoyCount() { return 0; }
std::string JoyName(int port) { return {}; }
int JoyButtonCaps(int port) { return 0; }
int JoyDown(int button, int port) { return 0; }
float JoyX(int port) { return 0; }
float JoyY(int port) { return 0; }
float JoyZ(int port) { return 0; }
float JoyR(int port) { return 0; }
float JoyU(int port) { return 0; }
float JoyV(int port) { return 0; }
float JoyHat(int port) { return 0; }
void PostInputEvent(const InputEvent& event) {  }
void PumpEvents() {  }
void IdleWait() {  }
int FocusLost() { return 0; }
// The script and recording calls report failure without writing anything to why.
bool LoadInputScript(const std::string& path, std::string* why) { return false; }
bool ParseInputScript(const std::string& text, std::string* why) { return false; }
bool StartInputRecording(const std::string& path) { return false; }
void StopInputRecording() {  }
void SetFrameLimit(int frames) {  }
void OnFlip(long flipCount) {  }
// Returns false and leaves seed untouched, so the caller keeps its own seed.
bool ScriptedSeed(int& seed) { return false; }
void RecordSeed(int seed) {  }
void ResetInput() {  }
#include "engine/services/input_internal.h"
// useSdl is ignored and no SDL subsystem is started. That leaves AttachVirtualPad without the
// joystick subsystem it needs.
void InitInputService(bool useSdl) {}
void ShutdownInputService() {}
