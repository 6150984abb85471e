#include "tests/support/game_runs.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/services/files.h"
#include "tests/support/headless.h"
#include "build_paths.h"

namespace fs = std::filesystem;

std::string FreshGameFolder() {
  const std::string folder = MakeTempDir();
  fs::copy(SourceDir() + "/Files", folder + "/Files", fs::copy_options::recursive);
  for (const char* file : {"/Files/241/scores.dat", "/Files/241/scores.dat.bak", "/Files/Setup.ini"})
    fs::remove(folder + file);
  return folder;
}

int RunGameIn(const std::string& folder, const std::string& arguments) {
  const std::string command =
      "cd '" + folder + "' && '" ZANKU_BINARY_DIR "/zanku' " + arguments + " > run.log 2>&1";
  return std::system(command.c_str());
}

long LastScriptFrame(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  long last = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') last = std::max(last, std::atol(line.c_str()));
  }
  return last;
}

std::string FirstScoreRecord(const std::string& folder) {
  std::string bytes;
  if (!ReadAllBytes(folder + "/Files/241/scores.dat", bytes)) return "";
  std::istringstream in(bytes);
  std::string record, slots;
  if (!std::getline(in, record) || !std::getline(in, slots)) return "";
  // Fields: score|name|badges|timestamp|level|mode|flags|quit
  size_t third = record.find('|', record.find('|', record.find('|') + 1) + 1);
  size_t fourth = third == std::string::npos ? third : record.find('|', third + 1);
  if (fourth == std::string::npos) return "";
  return record.erase(third, fourth - third) + "\n" + slots;
}
