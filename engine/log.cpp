// The debug log, flushed line by line so a crash keeps everything before it.
#include "engine/log.h"

#include "engine/services/files.h"

namespace {
struct LogState {
  Stream stream = 0;
};
LogState& Log() {
  static LogState state;
  return state;
}
}  // namespace

void OpenLog(const std::string& path) {
  CloseLog();
  Log().stream = WriteFile(path);
}

void WriteLog(const std::string& text) {
  Stream s = Log().stream;
  if (!s) return;
  WriteLine(s, text);
  FlushStream(s);
}

void CloseLog() {
  if (Log().stream) CloseStream(Log().stream);
  Log().stream = 0;
}
