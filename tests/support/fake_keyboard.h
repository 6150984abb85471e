// Key presses sent through the X server's XTEST extension: they reach the
// game's window exactly as a person's would. The X libraries are loaded at
// run time, so the tests build without their development files.
#pragma once

class FakeKeyboard {
 public:
  // Opens $DISPLAY; ok() is false without a display or without XTEST.
  FakeKeyboard();
  ~FakeKeyboard();
  FakeKeyboard(const FakeKeyboard&) = delete;
  FakeKeyboard& operator=(const FakeKeyboard&) = delete;
  bool ok() const { return display_ != nullptr; }
  // Gives the keyboard focus to the top-level window of this process (other
  // tests may show windows of the same title on the same display).
  bool FocusWindowOf(int pid);
  // keysym: an X key name ("z", "Right", "Escape", "Return").
  void Press(const char* keysym);
  void Release(const char* keysym);
  // Press, hold for holdMs of real time, release. The default outlasts a
  // few slow frames, so screens that read whether a key is down see it.
  void Tap(const char* keysym, int holdMs = 400);

 private:
  void Key(const char* keysym, bool down);
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
};
