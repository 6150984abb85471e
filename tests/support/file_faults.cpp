/*
 * Swaps the file service's write hook for one that writes through until a shared byte budget runs
 * out, then fails with err.
 */
#include "tests/support/file_faults.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "engine/services/files.h"

void FailWritesAfter(long room, int err) {
  auto left = std::make_shared<long>(room);
  GetFileHooks().write = [left, err](int fd, const char* data, long size) -> long {
    if (*left <= 0) {
      errno = err;
      return -1;
    }
    // A write larger than the budget is cut short, so the caller sees a partial write before the
    // failures.
    const long n = ::write(fd, data, std::min(size, *left));
    if (n > 0) *left -= n;
    return n;
  };
}
