// The debug log, flushed line by line so a crash keeps everything before it.
// When "Debug.txt" cannot be written (a read-only folder, a full disk) the
// lines go to standard error instead, so a failure is never silent.
#include "engine/services/log.h"

#include <cstdio>

#include "engine/services/files.h"
#include "engine/services/host.h"

namespace {
struct LogState {
  Stream stream = 0;
  bool toStandardError = false;
};
LogState& Log() {
  static LogState state;
  return state;
}

void ToStandardError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
}  // namespace

void OpenLog(const std::string& path) {
  CloseLog();
  LogState& log = Log();
  log.stream = WriteFile(path);
  log.toStandardError = log.stream == 0;
  if (log.toStandardError) ToStandardError("Could not write " + path + "; the log follows here");
}

void WriteLog(const std::string& text) {
  LogState& log = Log();
  HostEchoLog(text);
  if (log.stream) {
    WriteLine(log.stream, text);
    if (FlushStream(log.stream)) return;
    CloseStream(log.stream);
    log.stream = 0;
    log.toStandardError = true;
    ToStandardError("Could not write the log file; the log follows here");
  }
  if (log.toStandardError) ToStandardError(text);
}

void CloseLog() {
  LogState& log = Log();
  if (log.stream) CloseStream(log.stream);
  log.stream = 0;
  log.toStandardError = false;
}
