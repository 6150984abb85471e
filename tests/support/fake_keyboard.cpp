/*
 * Loads libX11 and libXtst at run time with dlopen and looks up every Xlib and XTEST function by
 * name at the moment it is called. The constructor sets display_ only when both libraries load,
 * the default display opens and the server answers for XTEST; otherwise display_ stays null and
 * each method returns at once. FocusWindowOf searches the root window's children for the one whose
 * _NET_WM_PID equals the pid and gives it input focus. Key maps a keysym name to the server's
 * keycode and sends one fake press or release, and Tap is Press, a real-time sleep, then Release.
 */
#include "tests/support/fake_keyboard.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

// The few Xlib and XTEST entry points used, by their C signatures.
using Window = unsigned long;
using OpenDisplayFn = void* (*)(const char*);
using CloseDisplayFn = int (*)(void*);
using RootFn = Window (*)(void*);
using QueryTreeFn = int (*)(void*, Window, Window*, Window*, Window**, unsigned*);
using InternAtomFn = unsigned long (*)(void*, const char*, int);
using GetPropertyFn = int (*)(void*, Window, unsigned long, long, long, int, unsigned long,
                              unsigned long*, int*, unsigned long*, unsigned long*,
                              unsigned char**);
using FreeFn = int (*)(void*);
using SetFocusFn = int (*)(void*, Window, int, unsigned long);
using StringToKeysymFn = unsigned long (*)(const char*);
using KeysymToKeycodeFn = unsigned char (*)(void*, unsigned long);
using FlushFn = int (*)(void*);
using SyncFn = int (*)(void*, int);
using ErrorHandlerFn = int (*)(void*, void*);
using SetErrorHandlerFn = ErrorHandlerFn (*)(ErrorHandlerFn);
using QueryExtensionFn = int (*)(void*, int*, int*, int*, int*);
using FakeKeyFn = int (*)(void*, unsigned, int, unsigned long);

// Xlib's default handler ends the process on any error, e.g. a window that
// went away between listing and focusing it.
int IgnoreXError(void*, void*) { return 0; }

// Casts whatever dlsym finds for the name to the function-pointer type F; call sites look the name
// up again each time rather than keeping the pointer.
template <typename F>
F Symbol(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

FakeKeyboard::FakeKeyboard() {
  x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11_ || !xtst_) return;
  // Installed before the display opens, so it covers every later request on it, including the
  // focus change in FocusWindowOf.
  Symbol<SetErrorHandlerFn>(x11_, "XSetErrorHandler")(IgnoreXError);
  // A null name makes Xlib take the display from the DISPLAY environment variable.
  void* display = Symbol<OpenDisplayFn>(x11_, "XOpenDisplay")(nullptr);
  if (!display) return;
  int event = 0, error = 0, major = 0, minor = 0;
  // When the server lacks XTEST the display is closed here, so display_ stays null and ok()
  // reports false.
  if (!Symbol<QueryExtensionFn>(xtst_, "XTestQueryExtension")(display, &event, &error, &major,
                                                                &minor)) {
    Symbol<CloseDisplayFn>(x11_, "XCloseDisplay")(display);
    return;
  }
  display_ = display;
}

FakeKeyboard::~FakeKeyboard() {
  // The display is closed while libX11 is still loaded; only then are the libraries unloaded.
  if (display_) Symbol<CloseDisplayFn>(x11_, "XCloseDisplay")(display_);
  if (xtst_) dlclose(xtst_);
  if (x11_) dlclose(x11_);
}

bool FakeKeyboard::FocusWindowOf(int pid) {
  if (!display_) return false;
  Window root = Symbol<RootFn>(x11_, "XDefaultRootWindow")(display_);
  // The last argument asks for an existing atom only: if no client has made _NET_WM_PID it comes
  // back 0 and the search ends with false.
  unsigned long pidAtom = Symbol<InternAtomFn>(x11_, "XInternAtom")(display_, "_NET_WM_PID", 1);
  Window rootBack = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!pidAtom || !Symbol<QueryTreeFn>(x11_, "XQueryTree")(display_, root, &rootBack, &parent,
                                                           &children, &count))
    return false;
  bool found = false;
  // XQueryTree lists children from bottom to top of the stacking order, so counting down from
  // count meets the topmost first, and the loop stops at the first match.
  for (unsigned i = count; i-- > 0 && !found;) {  // the topmost first
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* value = nullptr;
    // Offset 0 and length 1 (in 32-bit units), without deleting: only the first CARDINAL of the
    // property is read.
    int status = Symbol<GetPropertyFn>(x11_, "XGetWindowProperty")(
        display_, children[i], pidAtom, 0, 1, 0, 6 /* XA_CARDINAL */, &type, &format, &items,
        &after, &value);
    // Xlib hands back 32-bit property data as an array of long, which is why the value is read as
    // a long.
    if (status == 0 && value && items == 1 && format == 32 &&
        *reinterpret_cast<long*>(value) == pid) {
      Symbol<SetFocusFn>(x11_, "XSetInputFocus")(display_, children[i], 2 /* RevertToParent */,
                                                 0 /* CurrentTime */);
      found = true;
    }
    // Each property value is freed whether or not its window matched.
    if (value) Symbol<FreeFn>(x11_, "XFree")(value);
  }
  if (children) Symbol<FreeFn>(x11_, "XFree")(children);
  // Waits until the server has handled the focus request, so keys sent next go to that window.
  Symbol<SyncFn>(x11_, "XSync")(display_, 0);
  return found;
}

void FakeKeyboard::Key(const char* keysym, bool down) {
  if (!display_) return;
  unsigned long sym = Symbol<StringToKeysymFn>(x11_, "XStringToKeysym")(keysym);
  unsigned char code = Symbol<KeysymToKeycodeFn>(x11_, "XKeysymToKeycode")(display_, sym);
  // The second-to-last argument is 1 for a press and 0 for a release; a delay of 0 sends it at
  // once.
  Symbol<FakeKeyFn>(xtst_, "XTestFakeKeyEvent")(display_, code, down ? 1 : 0, 0);
  // Flushing sends the event now instead of leaving it in Xlib's buffer; Tap's hold time counts
  // from here.
  Symbol<FlushFn>(x11_, "XFlush")(display_);
}

void FakeKeyboard::Press(const char* keysym) { Key(keysym, true); }
void FakeKeyboard::Release(const char* keysym) { Key(keysym, false); }

void FakeKeyboard::Tap(const char* keysym, int holdMs) {
  Press(keysym);
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  Release(keysym);
}
