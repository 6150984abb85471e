// Memory figures for the debug overlay.
#pragma once
#include <cstdint>

// Bytes the program currently has allocated through new/delete.
int64_t GCMemAlloced();
// We have no collector: nothing to release.
int GCCollect();
