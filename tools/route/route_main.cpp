// build/route: finds inputs that take every coin of the level in one play,
// prints what it reached, and writes them as an input script that the game
// replays (the script's timing taken from, and checked by, a headless run of
// the game itself).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/flow/game_wiring.h"
#include "engine/graphics_mode.h"
#include "engine/identity.h"
#include "engine/services/files.h"
#include "engine/services/platform.h"
#include "engine/setup_file.h"
#include "game/game_images.h"
#include "game/play_state.h"
#include "tools/route/route_drops.h"
#include "tools/route/route_script.h"
#include "tools/route/route_search.h"

namespace {

struct Options {
  RouteOptions route;
  std::string files = "Files";
  std::string out;    // the script to write
  std::string zanku;  // the game, for timing and checking the script
  long playStart = -1;
  std::string name = "Route";
  bool dropsOnly = false;
};

void Usage() {
  std::printf(
      "usage: route [options]\n"
      "  --files DIR      the game's data folder (default Files)\n"
      "  --seed N         the play's random seed (default 1)\n"
      "  --lives N        lives option: 0 five lives, 1 three, 2 one (default 0)\n"
      "  --effort N       search steps per coin before it counts as out of reach (default 1500)\n"
      "  --out FILE       write the route as an input script\n"
      "  --zanku PATH     the game executable (default: zanku beside this tool)\n"
      "  --play-start N   the frame the play begins at (default: measured with the game)\n"
      "  --name TEXT      the name typed at the end (default Route)\n"
      "  --verbose        report each coin as it is reached\n"
      "  --drops          only list the level's drops and the hazards below them\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--files") o.files = value();
    else if (arg == "--seed") o.route.seed = std::atoi(value().c_str());
    else if (arg == "--lives") o.route.livesOption = std::atoi(value().c_str());
    else if (arg == "--effort") o.route.expansionsPerCoin = std::atoi(value().c_str());
    else if (arg == "--out") o.out = value();
    else if (arg == "--zanku") o.zanku = value();
    else if (arg == "--play-start") o.playStart = std::atol(value().c_str());
    else if (arg == "--name") o.name = value();
    else if (arg == "--verbose") o.route.verbose = true;
    else if (arg == "--drops") o.dropsOnly = true;
    else {
      Usage();
      return false;
    }
  }
  if (o.zanku.empty()) {
    std::error_code ec;
    o.zanku = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "zanku").string();
  }
  // The search runs in the data folder; paths given are the caller's.
  o.files = std::filesystem::absolute(o.files).string();
  if (!o.out.empty()) o.out = std::filesystem::absolute(o.out).string();
  o.zanku = std::filesystem::absolute(o.zanku).string();
  return true;
}

// The game's own start-up, as far as a play needs it: the graphics mode (its
// virtual screen decides what is near enough to draw and test) and the game
// images, whose masks are the collision shapes. The default settings, not a
// local "Setup.ini": the route is made for, and checked with, a fresh game.
bool LoadGame(const Options& o) {
  PlatformOptions platform;
  platform.headless = true;
  if (!InitPlatform(platform)) return false;
  RegisterGameHooks();
  if (!ChangeDir(o.files)) {
    std::fprintf(stderr, "route: no data folder %s\n", o.files.c_str());
    return false;
  }
  SetDefaultSettings();
  ChangeDir(GameFolder());
  ApplyGraphicsSettings();
  if (GameImg().imgPlayer == 0) LoadGameImages();
  return GameImg().imgPlayer != 0 && GameImg().imgTiles != 0;
}

void PrintReport(const RouteResult& r, const char* title) {
  std::printf("%s\n", title);
  std::printf("  coins reached: %d of %d\n", r.coins, r.coinsTotal);
  std::printf("  frames: %zu (%.1f s of play)\n", r.inputs.size(), r.inputs.size() / 60.0);
  std::printf("  lives lost: %d (%d left)\n", r.livesLost, r.livesLeft);
  std::printf("  play ended with every coin: %s\n", r.playEnded ? "yes" : "no");
  for (const MissedCoin& m : r.missed) {
    if (m.nearestColumn < 0) {
      std::printf("  unreached coin at column %d, row %d; not searched for\n", m.column, m.row);
      continue;
    }
    std::printf("  unreached coin at column %d, row %d; nearest cell reached: column %d, row %d\n",
                m.column, m.row, m.nearestColumn, m.nearestRow);
  }
  std::printf("  frames played by the search: %ld\n", r.framesSimulated);
  std::printf("  search time: %.1f s\n", r.seconds);
}

// The figures that say whether the level plays well along the route, each
// with what a good level gives.
void PrintFigures(const RouteResult& r) {
  const RouteFigures f = MeasureRoute(r.frames, r.columns, r.startX);
  std::printf("route figures\n");
  std::printf("  coins in each quarter of the frames:");
  for (int q : f.coinsByQuarter) std::printf(" %d", q);
  std::printf(" (");
  for (int i = 0; i < 4; i++) {
    const double share = f.coins > 0 ? 4.0 * f.coinsByQuarter[i] / f.coins : 0;
    std::printf("%s%.2f", i ? " " : "", share);
  }
  std::printf(" of an even share; aim 0.6 to 1.4)\n");
  std::printf("  longest time without a coin: %.1f s (aim at most 15)\n", f.longestWithoutCoin / 60.0);
  const double ratio = f.rightward > 0 ? 100 * f.leftward / f.rightward : 0;
  std::printf("  travel: %.0f px right, %.0f px left (%.1f%%; aim at most 15%%)\n", f.rightward,
              f.leftward, ratio);
  std::printf("  the way: columns %d to %d\n", f.firstColumn, f.lastColumn);
  std::printf("  fewest coins in %d columns: %d, from column %d (aim at least 3)\n", kStretchColumns,
              f.fewestCoins, f.fewestCoinsAt);
  std::printf("  fewest hazards in %d columns: %d, from column %d (aim at least 1)\n",
              kStretchColumns, f.fewestHazards, f.fewestHazardsAt);
}

// The level's drops, each with the hazards a hero falling into it meets
// before the camera shows them; a good level has none.
int PrintDrops(int screenWidth, int screenHeight) {
  auto world = std::make_unique<PlayWorld>();
  LoadLevel(world->field, world->fx);
  const std::vector<Drop> drops = FindDrops(world->field, world->fx, screenWidth, screenHeight);
  int blind = 0;
  std::printf("drops deeper than the camera shows (screen %d x %d)\n", screenWidth, screenHeight);
  for (const Drop& d : drops) {
    std::printf("  column %d, row %d (off the floor at column %d): %d rows deep, ", d.column, d.row,
                d.fromColumn, d.depth);
    if (d.hazards.empty()) {
      std::printf("clear below\n");
      continue;
    }
    blind++;
    // One line per hazard, with the number of cells of the fall it reaches.
    std::map<std::string, int> cells;
    for (const DangerCell& h : d.hazards) cells[h.what]++;
    std::printf("hazards in the first screen height:\n");
    for (const auto& [what, n] : cells) std::printf("    %s (%d cells)\n", what.c_str(), n);
  }
  std::printf("  blind drops: %d of %zu (aim 0)\n", blind, drops.size());
  return blind;
}

// Times the script with the game, writes it and checks that the game, playing
// it, records the full coin count.
int WriteAndCheckScript(const Options& o, const RouteResult& r) {
  long playStart = o.playStart;
  std::string facts;
  if (playStart < 0) {
    playStart = MeasurePlayStart(o.zanku, o.files, &facts);
    if (playStart < 0) {
      std::fprintf(stderr, "route: could not time the play's start with %s (use --play-start)\n",
                   o.zanku.c_str());
      return 1;
    }
  }
  std::printf("play begins at frame %ld\n", playStart);
  char summary[160];
  std::snprintf(summary, sizeof summary, "%d of %d coins, %zu frames of play, lives lost: %d.",
                r.coins, r.coinsTotal, r.inputs.size(), r.livesLost);
  const std::string script = RouteScript(r.inputs, o.route.seed, playStart, o.name, summary, facts);
  if (!AtomicWrite(o.out, script)) {
    std::fprintf(stderr, "route: cannot write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("script written to %s\n", o.out.c_str());
  std::string workDir;
  const long frames = LastScriptFrame(script) + 300;
  if (!RunGameHeadless(o.zanku, o.files, script, frames, "", workDir)) {
    std::fprintf(stderr, "route: could not run %s\n", o.zanku.c_str());
    return 1;
  }
  const long best = BestRecordedScore(workDir);
  std::filesystem::remove_all(workDir);
  std::printf("the game, replaying the script, recorded %ld coins\n", best);
  return best == r.coinsTotal ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return 2;
  if (!LoadGame(o)) {
    std::fprintf(stderr, "route: the game's images or level could not be loaded\n");
    return 1;
  }
  o.route.screenWidth = Gfx().screenWidth;
  o.route.screenHeight = Gfx().screenHeight;
  if (o.dropsOnly) return PrintDrops(o.route.screenWidth, o.route.screenHeight) == 0 ? 0 : 1;
  const RouteResult found = FindRoute(o.route);
  PrintReport(found, "route search");
  // The kept inputs alone, from a fresh start, must give the same play.
  const RouteResult replayed = ReplayRoute(o.route, found.inputs);
  if (replayed.coins != found.coins || replayed.livesLost != found.livesLost) {
    std::printf("replay from the start differs: %d coins, %d lives lost\n", replayed.coins,
                replayed.livesLost);
    return 1;
  }
  std::printf("replay from the start agrees\n");
  PrintFigures(replayed);
  PrintDrops(o.route.screenWidth, o.route.screenHeight);
  if (!o.out.empty()) {
    const int status = WriteAndCheckScript(o, found);
    if (status != 0) return status;
  }
  return found.playEnded ? 0 : 1;
}
