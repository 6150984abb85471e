// The system's requests to end the program: SIGTERM (logout, kill, a service
// stop), SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closed).
// The handler only notes the signal; the frame routine and every wait see it
// and take the closing path without the feedback page.
#pragma once

// Installs the handlers (and keeps SDL from installing its own). A second
// signal of these ends the process at once, in case the closing path hangs.
void CatchQuitSignals();
// The signal that asked the program to end, 0 while none has.
int QuitSignal();
// Forgets a signal that arrived (tests).
void ClearQuitSignal();
