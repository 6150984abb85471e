// The shipped route's busiest stretch drawn in a real window, frame by frame:
// the play's own frames (work plus presenting; the pacing wait runs on a
// virtual clock, so it costs nothing) at 800 x 600 and 1280 x 720, and beside
// them a floor of as many frames that only clear and present, whose figures
// the play's are given as multiples of (the machine's load moves both), and a
// screen of tiles alone against the same floor, what the play's frame cannot
// cost much less than. Needs a display (Xvfb); run with the renderer
// comparison in the same run:
//   scripts/run_bench.sh --benchmark_filter='Route|FrameOf'
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/flow/game_wiring.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/flow/main_flow.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/platform.h"
#include "engine/services/random.h"
#include "engine/setup_file.h"
#include "game/game_images.h"
#include "game/play.h"
#include "game/play_state.h"
#include "build_paths.h"

namespace {

constexpr int kStretchFrames = 600;  // ten seconds of play
constexpr int kWarmUpFrames = 60;    // drawn before the stretch, so its textures are made
constexpr double kBeatMs = 1000.0 / 60;

// The route's events shifted by the flips made so far, so that they reach the
// play at the same frames as in a fresh start of the game; with the flip the
// play begins at (from the route's own header).
std::string ShiftedRoute(long shift, long& playBegins) {
  std::string text, out, line;
  if (!ReadAllBytes(std::string(ZANKU_SOURCE_DIR) + "/Files/241/route.txt", text)) return "";
  std::istringstream in(text);
  playBegins = -1;
  while (std::getline(in, line)) {
    size_t at = line.find("the play begins at frame ");
    if (at != std::string::npos) playBegins = std::atol(line.c_str() + at + 25) + shift;
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    out += std::to_string(std::atol(line.c_str()) + shift) + line.substr(space) + "\n";
  }
  return playBegins < 0 ? "" : out;
}

struct Window {
  int width, height;              // the window
  int virtualWidth, virtualHeight;  // what the game draws in it
};

// Starts the route's play as the title screen would, flips counted from a fresh start.
bool StartRoute(const Window& w, PlayWorld& world) {
  GraphicsState& g = Gfx();
  g.chosenWidth = w.width, g.chosenHeight = w.height;
  g.screenWidth = w.virtualWidth, g.screenHeight = w.virtualHeight;
  g.graphicsOpen = 1;  // no splash
  if (!ChangeDir(std::string(ZANKU_SOURCE_DIR) + "/Files/241")) return false;
  LoadCommonAssets();
  LoadGameImageFiles();
  ResetInput();
  long playBegins = 0;
  std::string script = ShiftedRoute(FlipCount(), playBegins);
  if (script.empty() || !ParseInputScript(script)) return false;
  while (FlipCount() < playBegins) Flip(0);
  Flow() = FlowState();
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 50000;  // draw everything
  SeedRnd(SeedFromClock());
  StartPlay(world, 0);
  return world.play.coinsTotal > 0;
}

// The route's play frame by frame with no window open: the quads each frame
// draws and the score after it.
struct Pass {
  std::vector<long> quads, score;
  bool tookEveryCoin = false;
};
Pass PlayWithoutWindow(const Window& w) {
  Pass pass;
  PlayWorld& world = World();
  if (!StartRoute(w, world)) return pass;
  bool over = false;
  while (!over) {
    ResetRenderStats();
    over = PlayFrame(world);
    pass.quads.push_back(GetRenderStats().quads);
    pass.score.push_back(world.play.score);
  }
  pass.tookEveryCoin = world.play.score == world.play.coinsTotal;
  return pass;
}

// The first frame of the kStretchFrames with the most quads.
size_t BusiestStretch(const std::vector<long>& quads) {
  size_t best = 0;
  long sum = 0, bestSum = -1;
  for (size_t i = 0; i < quads.size(); ++i) {
    sum += quads[i];
    if (i >= kStretchFrames) sum -= quads[i - kStretchFrames];
    if (i + 1 >= kStretchFrames && sum > bestSum) bestSum = sum, best = i + 1 - kStretchFrames;
  }
  return best;
}

// What the whole process has used so far: CPU time of all its threads, page
// faults, and the times other programs took a core from one of its threads.
struct Usage {
  double cpuMs;
  long faults, preempted;
};
Usage UsageNow() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  double cpu = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
               double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
  return Usage{cpu, r.ru_minflt + r.ru_majflt, r.ru_nivcsw};
}

double Percentile(std::vector<double> sorted, double p) {
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

// Runs job in a child of this process, so that every play is the first of a
// fresh run as in the game (a later play starts from what the earlier left),
// and returns what it gave back.
std::vector<double> InChild(const std::function<std::vector<double>()>& job) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::vector<double> out = job();
    size_t bytes = out.size() * sizeof(double);
    const char* p = reinterpret_cast<const char*>(out.data());
    while (bytes > 0) {
      ssize_t n = write(fds[1], p, bytes);
      if (n <= 0) break;
      p += n, bytes -= size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string bytes;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) bytes.append(buf, size_t(n));
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  std::vector<double> out(bytes.size() / sizeof(double));
  std::copy(bytes.data(), bytes.data() + out.size() * sizeof(double), reinterpret_cast<char*>(out.data()));
  return out;
}

void StartPlatform() {
  PlatformOptions options;
  InitPlatform(options);
  RegisterGameHooks();  // the frame draws the pop-ups as in the game
  SetDefaultSettings();
  // The game's clock is virtual, so the pacing wait takes no real time and
  // the frames measured are the play's own work and presentation.
  UseVirtualClock(true, false);
}

// The stretch to draw: its first frame, its most quads in a frame, whether the
// route took every coin, and the score at the stretch's end.
std::vector<double> FindStretch(const Window& w) {
  StartPlatform();
  Pass pass = PlayWithoutWindow(w);
  if (pass.quads.size() < kStretchFrames + kWarmUpFrames) return {};
  size_t first = BusiestStretch(pass.quads);
  long most = *std::max_element(pass.quads.begin() + long(first),
                                pass.quads.begin() + long(first + kStretchFrames));
  return {double(first), double(most), pass.tookEveryCoin ? 1.0 : 0.0,
          double(pass.score[first + kStretchFrames - 1])};
}

// The route played in a window opened before the play, as the game opens it;
// up to the stretch with no sprite budget, which keeps those frames cheap and
// leaves the play as it was. Gives the score at the stretch's end, then per
// frame: wall ms, CPU ms, page faults, times preempted.
std::vector<double> DrawStretch(const Window& w, size_t first) {
  StartPlatform();
  if (OpenGraphics(w.width, w.height, 0, 60) != 1) return {};
  SetVirtualResolution(float(w.virtualWidth), float(w.virtualHeight));
  PlayWorld& world = World();
  if (!StartRoute(w, world)) return {};
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 0;
  size_t frame = 0;
  for (; frame + kWarmUpFrames < first; ++frame) PlayFrame(world);
  for (int i = 1; i <= 3; i++) Frame().drawLimit[i] = 50000;
  for (; frame < first; ++frame) PlayFrame(world);
  std::vector<double> out{0};
  auto last = std::chrono::steady_clock::now();
  Usage before = UsageNow();
  for (; frame < first + kStretchFrames; ++frame) {
    PlayFrame(world);
    auto now = std::chrono::steady_clock::now();
    Usage after = UsageNow();
    out.insert(out.end(), {std::chrono::duration<double, std::milli>(now - last).count(),
                           after.cpuMs - before.cpuMs, double(after.faults - before.faults),
                           double(after.preempted - before.preempted)});
    last = now, before = after;
  }
  out[0] = world.play.score;
  CloseGraphics();
  return out;
}

// Opens the window as the play's, draws frame(i) kWarmUpFrames times to make
// its textures, then kStretchFrames times measured. Per frame: wall ms and
// CPU ms.
std::vector<double> DrawMeasured(const Window& w, const std::function<void(int)>& frame,
                                 const std::function<bool()>& load = [] { return true; }) {
  StartPlatform();
  if (OpenGraphics(w.width, w.height, 0, 60) != 1) return {};
  SetVirtualResolution(float(w.virtualWidth), float(w.virtualHeight));
  if (!load()) return {};
  for (int i = 0; i < kWarmUpFrames; ++i) frame(i);
  std::vector<double> out;
  auto last = std::chrono::steady_clock::now();
  Usage before = UsageNow();
  for (int i = 0; i < kStretchFrames; ++i) {
    frame(i);
    auto now = std::chrono::steady_clock::now();
    Usage after = UsageNow();
    out.insert(out.end(), {std::chrono::duration<double, std::milli>(now - last).count(),
                           after.cpuMs - before.cpuMs});
    last = now, before = after;
  }
  CloseGraphics();
  return out;
}

// The floor beside it: as many frames of the same window that only clear and
// present, the least the machine needs to show frames at all.
std::vector<double> DrawFloor(const Window& w) {
  return DrawMeasured(w, [](int) { Cls(), Flip(0); });
}

// One screen of the level's first tile and nothing else, as many frames, the
// grid a little further along each frame as the camera moves it: what any
// picture that covers the window with its tiles costs however the rest of the
// frame is drawn.
std::vector<double> DrawTileScreen(const Window& w) {
  Image tiles = 0;
  auto load = [&] {
    if (!ChangeDir(std::string(ZANKU_SOURCE_DIR) + "/Files/241")) return false;
    LoadGameImageFiles();
    tiles = GameImg().imgTiles;
    Frame().drawLimit[1] = 50000;
    return tiles != 0;
  };
  auto frame = [&](int i) {
    BeginFrame(1);
    SetBlend(MaskBlend);  // as the level draws its tiles
    const int size = ImageWidth(tiles), shift = i % size;
    for (int y = -shift; y < w.virtualHeight; y += size)
      for (int x = -shift; x < w.virtualWidth; x += size)
        DrawSprite(tiles, float(x), float(y), 0, 1);
    Flip(0);
  };
  return DrawMeasured(w, frame, load);
}

void BM_RouteBusiestStretch(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display (run under Xvfb)");
  const Window w{int(state.range(0)), int(state.range(1)), int(state.range(2)),
                 int(state.range(3))};
  std::vector<double> ms, floorMs, floorCpu, tileCpu;
  std::vector<Usage> used;
  long maxQuads = 0;
  bool tookEveryCoin = false, samePlay = false;
  for (auto _ : state) {
    std::vector<double> stretch = InChild([&] { return FindStretch(w); });
    if (stretch.size() != 4) return state.SkipWithError("the route or the level is missing");
    maxQuads = long(stretch[1]);
    tookEveryCoin = stretch[2] == 1;
    std::vector<double> drawn = InChild([&] { return DrawStretch(w, size_t(stretch[0])); });
    if (drawn.size() != 1 + 4 * kStretchFrames) return state.SkipWithError("no window");
    samePlay = drawn[0] == stretch[3];
    for (size_t i = 1; i < drawn.size(); i += 4) {
      ms.push_back(drawn[i]);
      used.push_back(Usage{drawn[i + 1], long(drawn[i + 2]), long(drawn[i + 3])});
    }
    std::vector<double> floor = InChild([&] { return DrawFloor(w); });
    if (floor.size() != 2 * kStretchFrames) return state.SkipWithError("no window for the floor");
    for (size_t i = 0; i < floor.size(); i += 2) {
      floorMs.push_back(floor[i]);
      floorCpu.push_back(floor[i + 1]);
    }
    std::vector<double> tileScreen = InChild([&] { return DrawTileScreen(w); });
    if (tileScreen.size() != 2 * kStretchFrames) return state.SkipWithError("no window for the tiles");
    for (size_t i = 0; i < tileScreen.size(); i += 2) tileCpu.push_back(tileScreen[i + 1]);
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["worst_ms"] = Percentile(ms, 1.0);
  state.counters["over_beat_pct"] =
      100.0 * double(std::count_if(ms.begin(), ms.end(), [](double t) { return t > kBeatMs; })) /
      double(ms.size());
  state.counters["max_quads"] = double(maxQuads);
  // Where a long frame's time went: CPU the process (the rasteriser's
  // threads included) spent, against how often other programs took its cores.
  std::vector<double> cpu;
  double faults = 0, longCpu = 0, longPreempted = 0, preempted = 0;
  int longFrames = 0;
  for (size_t i = 0; i < ms.size(); ++i) {
    cpu.push_back(used[i].cpuMs);
    faults += double(used[i].faults);
    preempted += double(used[i].preempted);
    if (ms[i] > 2 * kBeatMs)
      ++longFrames, longCpu += used[i].cpuMs, longPreempted += double(used[i].preempted);
  }
  state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
  // The same figures as multiples of the floor drawn in the same run: the
  // load of the machine moves both alike, so these are what compare between runs.
  state.counters["floor_median_ms"] = Percentile(floorMs, 0.5);
  state.counters["floor_cpu_median_ms"] = Percentile(floorCpu, 0.5);
  state.counters["median_x_floor"] = Percentile(ms, 0.5) / std::max(1e-3, Percentile(floorMs, 0.5));
  state.counters["p95_x_floor"] = Percentile(ms, 0.95) / std::max(1e-3, Percentile(floorMs, 0.95));
  state.counters["cpu_x_floor"] = Percentile(cpu, 0.5) / std::max(1e-3, Percentile(floorCpu, 0.5));
  // A screen of tiles alone, against the same floor: the play's frame cannot
  // cost much less than a picture it is mostly made of.
  state.counters["tile_screen_cpu_x_floor"] =
      Percentile(tileCpu, 0.5) / std::max(1e-3, Percentile(floorCpu, 0.5));
  state.counters["cpu_x_tile_screen"] = Percentile(cpu, 0.5) / std::max(1e-3, Percentile(tileCpu, 0.5));
  state.counters["faults_per_frame"] = faults / double(ms.size());
  state.counters["preempted_per_frame"] = preempted / double(ms.size());
  state.counters["long_frames"] = longFrames;
  state.counters["long_cpu_ms"] = longFrames ? longCpu / longFrames : 0;
  state.counters["long_preempted"] = longFrames ? longPreempted / longFrames : 0;
  // The route is made in the 4:3 virtual screen; a wide one sees hazards
  // sooner, and the same keys then make a different play.
  state.counters["every_coin"] = tookEveryCoin ? 1 : 0;
  // The windowed play reached the stretch's end with the score it had without a window.
  state.counters["same_play"] = samePlay ? 1 : 0;
}
BENCHMARK(BM_RouteBusiestStretch)
    ->Args({800, 600, 1280, 960})
    ->Args({1280, 720, 1600, 900})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
