// Until the closing screens exist, closing ends the program cleanly.
#include "scores/closing.h"

void CloseProgram() { throw ProgramExit{0}; }
