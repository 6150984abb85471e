// The browser host. The game's loops block as on the desktop; the build
// rewrites the call stack at each wait (ASYNCIFY) so the tab runs its event
// loop there. The page's script (web/page.js, web/store.js) answers the
// calls below.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/services/files.h"
#include "engine/services/host.h"

namespace {

struct HostState {
  bool waited = false;  // the frame already gave the tab a turn
};
HostState& Host() {
  static HostState state;
  return state;
}

// Waits for the page's next turn: at once when it runs free, at the next
// animation frame or after the pause otherwise (the page decides).
EM_ASYNC_JS(void, PageTurn, (int waited), { await Module.pageTurn(waited != 0); });
EM_ASYNC_JS(void, StoreBegin, (const char* path), { await Module.store.begin(UTF8ToString(path)); });
EM_ASYNC_JS(void, StoreSaved, (const char* path), { await Module.store.saved(UTF8ToString(path)); });
EM_JS(void, StoreEnd, (const char* path), { Module.store.end(UTF8ToString(path)); });
// Told directly: a main that returns after the tab's turns never reaches
// the runtime's own exit.
EM_JS(void, PageRunEnded, (), { Module.runEnded(); });
EM_JS(void, ConsoleLine, (const char* text), { console.log(UTF8ToString(text)); });

// The store keys files by their full path.
std::string FullPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string dir = CurrentDir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + path;
}

}  // namespace

void HostSleep(std::chrono::microseconds time) {
  Host().waited = true;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(time).count();
  emscripten_sleep(ms > 0 ? static_cast<unsigned>(ms) : 0);
}

void HostFrameShown() {
  PageTurn(Host().waited ? 1 : 0);
  Host().waited = false;
}

void HostBeginSave(const std::string& path) { StoreBegin(FullPath(path).c_str()); }
void HostFileSaved(const std::string& path) { StoreSaved(FullPath(path).c_str()); }
void HostEndSave(const std::string& path) { StoreEnd(FullPath(path).c_str()); }
void HostRunEnded() { PageRunEnded(); }
void HostEchoLog(const std::string& line) { ConsoleLine(line.c_str()); }
#endif
