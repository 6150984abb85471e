// Faults a test can put into the file service's writes.
#pragma once

// A disk that takes `room` more bytes and then answers every write with err.
// ResetFileHooks() mends it.
void FailWritesAfter(long room, int err);
