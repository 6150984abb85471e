// What the score board costs per title frame with a full list, and what
// reading a large score file costs at start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/services/files.h"
#include "engine/services/platform.h"
#include "scores/score_board.h"
#include "scores/score_file.h"

namespace {

void StartHeadless() {
  static bool up = false;
  if (up) return;
  PlatformOptions options;
  options.headless = true;
  InitPlatform(options);
  up = true;
}

// The board after pruning: 75 records of its table, and as many of each of two
// other lives options, which it walks past every frame.
void BM_DrawScoreBoard(benchmark::State& state) {
  StartHeadless();
  ScoreData() = ScoreState();
  int64_t t = 64620353109;
  for (int i = 0; i < 75 * 3; ++i) {
    Scores r;
    r.Score = (i * 7919) % 1000;
    r.Timestamp = t--;
    r.GameMode = i % 3;
    r.Name = "Player " + std::to_string(i);
    ScoreData().ScoreList.push_back(r);
  }
  for (auto _ : state) DrawScoreBoard(320, 0, 0, 0);
  benchmark::DoNotOptimize(Board().BestScore);
}
BENCHMARK(BM_DrawScoreBoard);

// A file of 10,000 games read from memory (parsing only, no disk).
void BM_ReadScores(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += std::to_string(i) + "|Player|0|" + std::to_string(64620353109 - i) + "|0|1|0|0\r\n";
    text += "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0\r\n";
  }
  for (auto _ : state) {
    Stream s = ReadMemory(text);
    benchmark::DoNotOptimize(ReadScores(s));
    CloseStream(s);
  }
}
BENCHMARK(BM_ReadScores)->Unit(benchmark::kMillisecond);

}  // namespace
