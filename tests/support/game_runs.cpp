/*
 * Runs the zanku executable as a child process in a scratch copy of Files/ and reads what it
 * leaves there. FreshGameFolder makes the copy; RunGameIn waits for the run through the shell,
 * while StartGameIn forks and execs without waiting and EndedWell then polls that pid. GameProcess
 * kills a child still running when its scope ends. Both ways of running write the game's output to
 * run.log in the folder.
 */
#include "tests/support/game_runs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/services/files.h"
#include "tests/support/headless.h"
#include "build_paths.h"

namespace fs = std::filesystem;

std::string FreshGameFolder() {
  const std::string folder = MakeTempDir();
  fs::copy(SourceDir() + "/Files", folder + "/Files", fs::copy_options::recursive);
  // fs::remove treats a missing file as no error, so a checkout without these files yields the
  // same folder.
  for (const char* file :
       {"/Files/241/scores.dat", "/Files/241/scores.dat.bak", "/Files/Setup.ini", "/Files/Options.ini",
        "/Files/Debug.txt"})  // a developer's own run leaves its log, which tests wait on
    fs::remove(folder + file);
  return folder;
}

int RunGameIn(const std::string& folder, const std::string& arguments) {
  // The folder and binary path are single-quoted so spaces survive, while the arguments go
  // unquoted for the shell to split.
  const std::string command =
      "cd '" + folder + "' && '" ZANKU_BINARY_DIR "/zanku' " + arguments + " > run.log 2>&1";
  return std::system(command.c_str());
}

long LastScriptFrame(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  long last = 0;
  while (std::getline(in, line)) {
    // std::atol reads only the leading number, so a line "120 Right" counts as frame 120 and a
    // line without digits as 0.
    if (!line.empty() && line[0] != '#') last = std::max(last, std::atol(line.c_str()));
  }
  return last;
}

std::string FirstScoreRecord(const std::string& scoreFile) {
  std::string bytes;
  if (!ReadAllBytes(scoreFile, bytes)) return "";
  std::istringstream in(bytes);
  std::string record, slots;
  if (!std::getline(in, record) || !std::getline(in, slots)) return "";
  // Fields: score|name|badges|timestamp|level|mode|flags|quit
  size_t third = record.find('|', record.find('|', record.find('|') + 1) + 1);
  size_t fourth = third == std::string::npos ? third : record.find('|', third + 1);
  if (fourth == std::string::npos) return "";
  // For "10|Ann|3|T|2|m|f|q" third is 8 and fourth 10; erasing "|T" leaves "10|Ann|3|2|m|f|q".
  return record.erase(third, fourth - third) + "\n" + slots;
}

pid_t StartGameIn(const std::string& folder, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = "zanku";
  // execv needs char* entries, so argv points into program and copies, which live until fork.
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // Exit code 126 marks a failed setup and 127 a failed exec; EndedWell reports either as not
    // ended well.
    if (chdir(folder.c_str()) != 0) _exit(126);
    // stdout truncates run.log and stderr appends to it, so both streams share the file without
    // overwriting each other.
    if (!freopen("run.log", "w", stdout) || !freopen("run.log", "a", stderr)) _exit(126);
    execv(ZANKU_BINARY_DIR "/zanku", argv.data());
    _exit(127);
  }
  return pid;
}

bool EndedWell(pid_t pid, int ms, bool* running) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 while the child runs, so this polls every 10 ms until ms have passed; once
    // reaped, running is false and GameProcess leaves the pid alone.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      *running = false;
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (std::chrono::steady_clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  *running = true;
  return false;
}

GameProcess::~GameProcess() {
  // A pid of 0 or below means the child was never started.
  if (pid <= 0 || !running) return;
  kill(pid, SIGKILL);
  // Waiting after the kill reaps the child so no zombie stays behind.
  waitpid(pid, nullptr, 0);
}
