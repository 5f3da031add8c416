// The skilled bot's thinking time: one two-deep look-ahead (LookAhead::Rank)
// over every cell of a full 7 x 10 board of five colours, the largest board
// of the levels, with a few modifiers and vikings. The bot thinks once per
// settled board, between frames; the last line prints the cost as a ratio to
// the 1/60 s frame budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "BenchReport.h"
#include "app/bots/BoardModel.h"
#include "app/bots/LookAhead.h"

namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 10;
constexpr double kFrameBudget = 1.0 / 60.0;

BoardModel FullBoard() {
  BoardModel board(kWidth, kHeight);
  board.StartHeight = 4;
  board.EnemiesLeft = 60;
  board.VikingsLeft = 3;
  board.CastleHP = 10;
  std::mt19937 words(15);  // the same board every run
  const MatColor colours[] = {MatColor::Blue, MatColor::Green, MatColor::Purple, MatColor::Red,
                              MatColor::Yellow};
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      BoardModel::Cell& c = board.At(x, y);
      c.enemy = true;
      c.color = colours[words() % 5];
      const unsigned kind = words() % 20;
      c.type = kind == 0   ? EnemyType::Fire
               : kind == 1 ? EnemyType::Lighting
               : kind == 2 ? EnemyType::Ice
               : kind == 3 ? EnemyType::Viking
                           : EnemyType::Regular;
      if (c.type == EnemyType::Fire || c.type == EnemyType::Ice) c.color = MatColor::None;
    }
  return board;
}

void BM_LookAheadFullBoard(benchmark::State& state) {
  const BoardModel board = FullBoard();
  std::vector<int> cells(static_cast<size_t>(kWidth * kHeight));
  std::iota(cells.begin(), cells.end(), 0);
  for (auto _ : state) {
    std::vector<int> ranked = LookAhead::Rank(board, cells);
    benchmark::DoNotOptimize(ranked.data());
  }
}
BENCHMARK(BM_LookAheadFullBoard);

}  // namespace

int main(int argc, char** argv) {
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    const double choice = report.CpuSeconds("BM_LookAheadFullBoard");
    std::printf("ratio skilled choice/frame budget = %.2f\n", choice / kFrameBudget);
    return 0;
  });
}
