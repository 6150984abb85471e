// Shared test scaffolding for the engine modules: a throw-away "Files/241/"
// tree to run in, and the debug log captured to read back.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/services/log.h"
#include "engine/services/files.h"

// A temporary folder holding "Files/Common/" and "Files/241/"; the test runs
// in the game folder, as the game does, and the old folder is restored after.
struct GameFolderFixture {
  std::string root, files, game, common, log;
  std::string before = CurrentDir();
  GameFolderFixture() {
    char tmpl[] = "/tmp/zanku-engine-XXXXXX";
    root = mkdtemp(tmpl);
    files = root + "/Files";
    common = files + "/Common";
    game = files + "/241";
    std::system(("mkdir -p '" + common + "' '" + game + "'").c_str());
    log = files + "/Debug.txt";
    OpenLog(log);
    ChangeDir(game);
  }
  ~GameFolderFixture() {
    CloseLog();
    ChangeDir(before);
    std::system(("rm -rf '" + root + "'").c_str());
  }
  // The lines logged so far.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::string bytes;
    if (!ReadAllBytes(log, bytes)) return lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
  }
  // Starts the log afresh.
  void ClearLog() { OpenLog(log); }
};

// Writes bytes to a file (test data).
inline void WriteTestFile(const std::string& path, const std::string& bytes) {
  Stream s = WriteFile(path);
  WriteBytes(s, bytes);
  CloseStream(s);
}
