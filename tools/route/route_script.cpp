// Writing the route as a script, and running the game on it.
#include "tools/route/route_script.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/services/files.h"
#include "scores/score_file.h"
#include "tools/route/route_search.h"

namespace fs = std::filesystem;

namespace {

struct KeyName {
  uint8_t bit;
  const char* name;
};
// Up jumps in the play, so Z (which starts it) can be let go independently.
constexpr KeyName kPlayKeys[] = {{kHoldRight, "Right"}, {kHoldLeft, "Left"}, {kHoldJump, "Up"}};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::string RouteScript(const std::vector<uint8_t>& inputs, int seed, long playStart,
                        const std::string& name, const std::string& summary,
                        const std::string& facts) {
  std::ostringstream out;
  out << "# Space Zanku: a route through level 001, found by build/route.\n"
      << "# " << summary << "\n"
      << "# Z is held through start-up and the title; the play begins at frame " << playStart
      << ".\n"
      << facts << "0 seed " << seed << "\n"
      << "0 press Z\n"
      << playStart << " release Z\n";
  uint8_t held = 0;
  long frame = playStart;
  auto change = [&](uint8_t next) {
    for (const KeyName& k : kPlayKeys) {
      if ((held & k.bit) && !(next & k.bit)) out << frame << " release " << k.name << "\n";
      if (!(held & k.bit) && (next & k.bit)) out << frame << " press " << k.name << "\n";
    }
    held = next;
  };
  for (uint8_t keys : inputs) {
    change(keys);
    frame++;
  }
  change(0);
  // The game-over text and the pause after it, the results screen (left with
  // Return), then the name entry, which forgets keys pressed before it opens:
  // a generous gap before each.
  out << "# results\n" << frame + 38 << " press Return\n" << frame + 40 << " release Return\n";
  long t = frame + 60;
  out << "# name entry\n";
  for (int i = 0; i < 12; i++, t += 2) {
    out << t << " press Backspace\n" << t + 1 << " release Backspace\n";
  }
  out << t << " type " << name << "\n";
  t += static_cast<long>(name.size()) + 10;
  out << t << " press Return\n" << t + 2 << " release Return\n";
  return out.str();
}

long LastScriptFrame(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  long last = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    last = std::max(last, std::atol(line.c_str()));
  }
  return last;
}

std::string CopyFilesToTemp(const std::string& filesDir) {
  char tmpl[] = "/tmp/zanku-route-XXXXXX";
  if (!mkdtemp(tmpl)) return "";
  std::error_code ec;
  fs::copy(filesDir, fs::path(tmpl) / "Files", fs::copy_options::recursive, ec);
  if (ec) return "";
  // The game starts as on a first start: no board, no best times, and the
  // default settings and title options the route was made for (a developer's
  // own "Music = On" would only slow the search down).
  for (const char* file : {"241/scores.dat", "241/scores.dat.bak", "241/times.dat", "Setup.ini",
                           "Options.ini", "Debug.txt"})
    fs::remove(fs::path(tmpl) / "Files" / file, ec);
  return tmpl;
}

bool RunGameHeadless(const std::string& zanku, const std::string& filesDir,
                     const std::string& script, long frames, const std::string& extraArgs,
                     std::string& workDir) {
  workDir = CopyFilesToTemp(filesDir);
  if (workDir.empty()) return false;
  const std::string scriptPath = workDir + "/route.txt";
  if (!AtomicWrite(scriptPath, script)) return false;
  const std::string command = "cd " + Quote(workDir) + " && " + Quote(zanku) +
                              " --headless --input route.txt --frames " + std::to_string(frames) +
                              " --scores " + kRunScores + " " + extraArgs + " > run.log 2>&1";
  return std::system(command.c_str()) != -1;
}

long MeasurePlayStart(const std::string& zanku, const std::string& filesDir, std::string* facts) {
  // Without a scripted seed the play takes one from the clock, and the
  // recording notes the frame it did so at.
  std::string workDir;
  if (!RunGameHeadless(zanku, filesDir, "0 press Z\n", 600, "--record record.txt", workDir)) {
    return -1;
  }
  std::string record;
  long start = -1;
  if (ReadAllBytes(workDir + "/record.txt", record)) {
    std::istringstream in(record);
    std::string line;
    while (std::getline(in, line) && start < 0) {
      std::istringstream words(line);
      long frame = 0;
      std::string verb;
      if (!(words >> frame >> verb)) continue;
      if (verb == "seed") start = frame;
      const bool fact = verb == "slowsystem" || verb == "binding" || verb == "widescreen" ||
                        verb == "enginetest";
      if (fact && facts) *facts += line + "\n";
    }
  }
  fs::remove_all(workDir);
  return start;
}

long BestRecordedScore(const std::string& workDir) {
  std::string bytes;
  if (!ReadAllBytes(workDir + "/" + kRunScores, bytes)) return -1;
  const Stream stream = ReadMemory(bytes);
  ReadScores(stream);
  CloseStream(stream);
  long best = -1;
  for (const Scores& s : ScoreData().ScoreList) best = std::max(best, static_cast<long>(s.Score));
  return best;
}
