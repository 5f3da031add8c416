// The cost of the tap's flood fill, GetRegularCluster, on a full 12 x 16 grid
// of one colour (the whole grid is one cluster), against a plain iterative
// flood fill of the same grid in the same run. The last line prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchReport.h"
#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "core/MessengerInternal.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kWidth = 12;
constexpr int kHeight = 16;

struct Board {
  Board() {
    engine::Log::SetMirrorToStderr(false);
    MessengerInternal::ResetForTesting();
    engine.Scenes().Register("Board", [](engine::Scene&) {});
    engine.Scenes().LoadSceneNow("Board");
    engine::Scene& scene = *engine.Scenes().ActiveScene();
    engine::GameObject* record = scene.CreateObject("GameManager");
    // The object is made inactive before GameManager is added; here the component serves to carry
    // CurrentLevelData.
    record->SetActive(false);
    game = record->AddComponent<GameManager>();
    level = std::make_shared<LevelData>();
    level->Decorations = StringTable2D(kWidth, kHeight);
    game->CurrentLevelData = level;
    levels.GridSize = {kWidth, kHeight};
    grid = scene.CreateObject("GridManager")->AddComponent<GridManager>();
    grid->DependencyInjection(&assets, &levels, &gameplay, game, nullptr, nullptr);
    grid->StartTutorial();
    for (GridNode* n : grid->GridToList()) {
      Enemy* e = scene.CreateObject("Enemy")->AddComponent<Enemy>();
      e->Color = MatColor::Red;
      n->Enemy = e;
    }
  }
  // This body runs before the members are destroyed, so the messenger is reset while the engine
  // and its scene still exist.
  ~Board() { MessengerInternal::ResetForTesting(); }

  // Members are destroyed in reverse order. The grid was given the addresses of the three
  // configurations, so they are declared before the engine and outlive the scene it holds.
  AssetsConfiguration assets;
  GameplayConfiguration gameplay;
  LevelsConfiguration levels;
  std::shared_ptr<LevelData> level;
  engine::Engine engine;
  GameManager* game = nullptr;
  GridManager* grid = nullptr;
};

// Built on the first call, outside the timed loops, and then shared, so both fills walk the same
// nodes.
Board& TheBoard() {
  static Board board;
  return board;
}

void BM_GetRegularCluster(benchmark::State& state) {
  Board& b = TheBoard();
  GridNode* start = b.grid->Grid(kWidth / 2, kHeight / 2);
  std::vector<GridNode*> cluster;
  for (auto _ : state) {
    // clear keeps the vector's capacity, so later passes do not pay for growing it again.
    cluster.clear();
    b.grid->GetRegularCluster(start, MatColor::Red, cluster);
    benchmark::DoNotOptimize(cluster.data());
  }
  if (cluster.size() != static_cast<size_t>(kWidth * kHeight))
    state.SkipWithError("the fill missed cells");
}
BENCHMARK(BM_GetRegularCluster);

// The plain way: an explicit stack and a flag per cell.
void BM_FloodFill(benchmark::State& state) {
  Board& b = TheBoard();
  const Array2D<GridNode*>& grid = b.grid->Grid;
  std::vector<GridNode*> cluster, stack;
  std::vector<char> seen;
  for (auto _ : state) {
    cluster.clear();
    seen.assign(static_cast<size_t>(kWidth * kHeight), 0);
    stack.assign(1, grid(kWidth / 2, kHeight / 2));
    // Cell (x, y) has its flag at x * kHeight + y: the start (6, 8) is at 6 * 16 + 8 = 104 and the
    // last cell (11, 15) at 191.
    seen[static_cast<size_t>((kWidth / 2) * kHeight + kHeight / 2)] = 1;
    while (!stack.empty()) {
      GridNode* n = stack.back();
      stack.pop_back();
      // A popped cell that is empty or of another colour neither joins the cluster nor spreads the
      // fill.
      if (!n->Enemy || n->Enemy->Color != MatColor::Red) continue;
      cluster.push_back(n);
      const int x = n->X, y = n->Y;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& p : next) {
        // The bounds test must come before the flag lookup: (1, -1) would give index 15, which is
        // the flag of (0, 15).
        if (p[0] < 0 || p[0] >= kWidth || p[1] < 0 || p[1] >= kHeight) continue;
        char& flag = seen[static_cast<size_t>(p[0] * kHeight + p[1])];
        if (flag) continue;
        // Marked when pushed, not when popped, so a cell reached from several neighbours is
        // stacked only once and the stack never holds more than 192 cells.
        flag = 1;
        stack.push_back(grid(p[0], p[1]));
      }
    }
    benchmark::DoNotOptimize(cluster.data());
  }
  if (cluster.size() != static_cast<size_t>(kWidth * kHeight))
    state.SkipWithError("the fill missed cells");
}
BENCHMARK(BM_FloodFill);

}  // namespace

int main(int argc, char** argv) {
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    const double cluster = report.CpuSeconds("BM_GetRegularCluster");
    const double flood = report.CpuSeconds("BM_FloodFill");
    // A flood time of 0 means that benchmark was skipped or not picked; the test avoids dividing
    // by it and prints 0.00.
    std::printf("ratio GetRegularCluster/flood fill = %.2f\n", flood > 0 ? cluster / flood : 0.0);
    return 0;
  });
}
