// Keyboard (Windows virtual-key numbering), mouse in virtual coordinates,
// typed characters, up to four joysticks, and scripted input. Real devices and
// scripts feed the same event path (PostInputEvent), so a script drives the
// game exactly as a person would.
#pragma once
#include <string>
#include <vector>

#include "engine/services/input/input_event.h"

// --- keyboard ---
int KeyDown(int key);
// Presses since the last call for that key; resets the count.
int KeyHit(int key);
// Next typed character code from a queue of 256; 0 when empty.
int GetChar();
// Clears key states, hit counts and the character queue.
void FlushKeys();

// --- mouse (1 left, 2 right, 3 middle) ---
int MouseDown(int button);
int MouseHit(int button);
void FlushMouse();
float VirtualMouseX();
float VirtualMouseY();
void MoveMouse(float x, float y);
void HideMouse();
void ShowMouse();

// 1 once the window was asked to close, or the system asked the program to
// end (QuitSignal), and resets.
int AppTerminate();

// --- joysticks, ports from 0 ---
// One more than the highest port holding a pad (a pad unplugged below it
// leaves its port empty: centred and released).
int JoyCount();
// 1 while a pad (real or scripted) is on the port.
int JoyConnected(int port);
std::string JoyName(int port);
// Bit set of the buttons the device has.
int JoyButtonCaps(int port);
int JoyDown(int button, int port);
float JoyX(int port);
float JoyY(int port);
float JoyZ(int port);
float JoyR(int port);
float JoyU(int port);
float JoyV(int port);
// 0 up, 0.25 right, 0.5 down, 0.75 left (diagonals between), -1 centred.
float JoyHat(int port);

// --- the one event path ---
// Hands an event to the event path, as a device or a script would.
void PostInputEvent(const InputEvent& event);
// Reads window-system events (and due script events). Flip calls it once per frame.
void PumpEvents();
// For loops that wait for input without flipping (e.g. until a key is released):
// pumps events, sleeps a little, and lets a script move on as if time passed.
void IdleWait();
// Focus was lost since the last call (and resets).
int FocusLost();

// --- scripts and recordings ---
// Loads a script of "<frame> <verb> <arguments>" lines; false with why on error.
bool LoadInputScript(const std::string& path, std::string* why = nullptr);
// Parses script text (tests, fuzzing); false with why on the first bad line.
bool ParseInputScript(const std::string& text, std::string* why = nullptr);
// Records what the player does to this file in the script format.
bool StartInputRecording(const std::string& path);
void StopInputRecording();
// With --frames: close requests after this many flips.
void SetFrameLimit(int frames);
// Called by Flip with the new flip count: delivers the events due.
void OnFlip(long flipCount);
// Seeds from the clock are taken from the script (replay) or written to the recording.
bool ScriptedSeed(int& seed);
void RecordSeed(int seed);
// Facts of a run that are not input (the settings that change play, the
// engine test's outcome): a recording holds them as "<frame> <verb> <numbers>"
// lines, and a replay hands each back once, in the order they were written.
void RecordRunFact(const std::string& verb, const std::vector<int>& values, long frame);
// The next fact of this verb due by now; false when the script has none left.
bool ReplayRunFact(const std::string& verb, std::vector<int>& values);
// True when the script being played holds any fact of this verb.
bool ScriptHasRunFact(const std::string& verb);
// Flips made so far: the frame number of script and recording lines.
long FlipsSoFar();
// Resets all input state (tests).
void ResetInput();
