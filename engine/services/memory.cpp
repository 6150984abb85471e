// Counts the bytes held through new/delete, for the debug overlay's memory line.
#include "engine/services/memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The counter is atomic because new and delete can run on any thread.
std::atomic<int64_t> allocated{0};

// A size of zero still asks malloc for one byte, so each new returns a distinct pointer. The
// usable size counted can exceed the size requested.
void* Allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  allocated += static_cast<int64_t>(malloc_usable_size(p));
  return p;
}

// Subtracts the same usable size that Allocate added, so a matched new and delete leave the count
// where it started. Deleting null changes nothing.
void Release(void* p) {
  if (!p) return;
  allocated -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

int64_t GCMemAlloced() { return allocated.load(); }
// Does nothing and reports 0.
int GCCollect() { return 0; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms turn Allocate's bad_alloc into nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The sized forms ignore the size, since Release finds the amount to subtract from the block
// itself.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
