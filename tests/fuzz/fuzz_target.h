// A fuzz target is one function over bytes, `int Fuzz<Name>(const uint8_t*, size_t)`.
// Built with ZANKU_LIBFUZZER it becomes a libFuzzer binary's entry point; in the
// normal test binary it registers itself so the corpus replay can call it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzFunction = int (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
  std::string name;  // the folder name under tests/fuzz/corpus/ and tests/fuzz/crashers/
  FuzzFunction run = nullptr;
};
// Every target linked into this binary.
std::vector<FuzzTarget>& FuzzTargets();
bool RegisterFuzzTarget(const char* name, FuzzFunction run);

// A broken invariant: aborts under libFuzzer (so it keeps the input); the
// corpus replay installs a handler that records it as a test failure.
void FuzzFail(const std::string& what);
using FuzzFailureHandler = void (*)(const std::string& what);
void SetFuzzFailureHandler(FuzzFailureHandler handler);
#define FUZZ_CHECK(cond, what) \
  do {                         \
    if (!(cond)) FuzzFail(std::string(what) + " (" #cond ")"); \
  } while (0)

// The headless platform (no window, silent audio, virtual clock), started once.
void EnsureFuzzPlatform();
// A private scratch folder for targets that must read from a file.
const std::string& FuzzScratchDir();
// Writes a scratch file plainly (no sync: a fuzzer writes thousands a second).
bool WriteScratchFile(const std::string& path, const std::string& bytes);

#ifdef ZANKU_LIBFUZZER
#define ZANKU_FUZZ_TARGET(name, function)                                   \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return function(data, size);                                           \
  }
#else
#define ZANKU_FUZZ_TARGET(name, function) \
  [[maybe_unused]] static const bool registered_##function = RegisterFuzzTarget(name, function);
#endif
