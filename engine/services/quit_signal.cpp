// Quit signals: a handler that only stores the signal's number, which is all
// a signal handler may safely do.
#include "engine/services/quit_signal.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace {

struct QuitSignalState {
  volatile std::sig_atomic_t signal = 0;
};
QuitSignalState& QuitState() {
  static QuitSignalState state;
  return state;
}

extern "C" void NoteQuitSignal(int signal) { QuitState().signal = signal; }

}  // namespace

void CatchQuitSignals() {
  QuitState();  // made before any signal can arrive
  // SDL would turn SIGINT and SIGTERM into a window close, which waits on the
  // feedback page.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls keep a save in progress whole; the handler is
  // reset so that a second signal ends a closing that hangs.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int QuitSignal() { return QuitState().signal; }

void ClearQuitSignal() { QuitState().signal = 0; }
