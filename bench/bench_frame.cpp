// One headless frame of a busy battle: 10,000 running tweens and 1,000
// routines waiting on seconds, measured against the 8.33 ms frame of a
// 120 Hz display. Also counts heap allocations per frame: the tween update
// itself should make none once every tween has started.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Routine.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counting replacements of the global allocation functions; the pairing of
// malloc and free inside them is deliberate.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;
constexpr double kBudgetMs = 1000.0 / 120;

engine::Routine WaitLong() {
  while (true) co_await WaitSeconds(1e6f);
}

class Waiter : public Component {
 public:
  void Start() override { StartRoutine(WaitLong()); }
};

// A battle's worth of motion: 2,000 figures with five tweens each, and 1,000
// components each waiting in a routine.
struct Battle {
  Engine engine;
  float values[2000] = {};
  Battle() {
    Log::SetMirrorToStderr(false);
    engine.Scenes().Register("Bench", [](Scene&) {});
    engine.Scenes().LoadSceneNow("Bench");
    Scene& scene = *engine.Scenes().ActiveScene();
    const float forever = 1e6f;
    for (int i = 0; i < 2000; ++i) {
      Transform& t = scene.CreateObject("Figure")->transform();
      Tweens::Move(t, Vec3(static_cast<float>(i), 0, 50), forever).SetEase(Ease::Linear);
      Tweens::LocalRotate(t, Euler(0, 180, 0), forever);
      Tweens::Scale(t, 2, forever).SetEase(Ease::InOutBack);
      Tweens::MoveY(t, 3, forever).SetUpdate(true);
      float* v = &values[i];
      Tweens::To(
          &t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, forever);
    }
    for (int i = 0; i < 1000; ++i) scene.CreateObject("Waiter")->AddComponent<Waiter>();
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);  // everything started
  }
};

void BM_Frame(benchmark::State& state) {
  Battle battle;
  long before = allocations.load();
  for (auto _ : state) battle.engine.Tick(kFrame);
  state.counters["allocs/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["tweens"] = Tweens::ActiveCount();
  state.counters["routines"] = static_cast<double>(battle.engine.Routines().Count());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

void BM_TweenUpdate(benchmark::State& state) {
  Battle battle;
  TweenManager& tweens = battle.engine.Service<TweenManager>();
  long before = allocations.load();
  for (auto _ : state) tweens.Step();
  state.counters["allocs/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto lastLine = [](const BenchReport& report) {
    const double frameMs = report.RealSeconds("BM_Frame") * 1e3;
    std::printf("fraction of an 8.33 ms frame = %.3f\n", frameMs / kBudgetMs);
    return 0;
  };
  return BenchReport::RunAll(argc, argv, lastLine);
}
