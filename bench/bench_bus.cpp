// Cost of a bus broadcast to five listeners against calling the same five
// handlers directly, in one run. Also counts heap allocations per broadcast,
// which should stay at zero once the listener list has been sorted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "BenchReport.h"
#include "core/Messenger.h"

namespace {

std::atomic<long> g_allocations{0};

// A listener like the game's: a member function doing a little work.
struct Listener {
  long total = 0;
  [[gnu::noinline]] void OnRows(int32_t rows) {
    total += rows * 3 + 1;
    benchmark::DoNotOptimize(total);
  }
};

struct Fixture {
  Fixture() {
    MessengerInternal::ResetForTesting();
    int priority = 10;
    for (Listener& l : listeners)
      Messenger::AddListener<Message::EnemiesApproach>(&l, &Listener::OnRows, priority--);
  }
  ~Fixture() { MessengerInternal::ResetForTesting(); }
  Listener listeners[5];
};

void BM_Direct(benchmark::State& state) {
  Fixture f;
  int32_t count = 4;
  for (auto _ : state) {
    benchmark::DoNotOptimize(count);
    // In the bus's order: the last registered has the lowest priority.
    for (int i = 4; i >= 0; --i) f.listeners[i].OnRows(count);
  }
}

void BM_Broadcast(benchmark::State& state) {
  Fixture f;
  int32_t count = 4;
  Messenger::Broadcast<Message::EnemiesApproach>(count);  // sorts once
  long before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(count);
    Messenger::Broadcast<Message::EnemiesApproach>(count);
  }
  state.counters["allocs/broadcast"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Direct);
BENCHMARK(BM_Broadcast);

}  // namespace

// Counting replacements of the global allocator; kept out of line so the
// compiler pairs them with each other rather than with its built-in ones.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  auto lastLine = [](const BenchReport& report) {
    const double direct = report.CpuSeconds("BM_Direct");
    const double broadcast = report.CpuSeconds("BM_Broadcast");
    if (direct > 0 && broadcast > 0)
      std::printf("ratio broadcast/direct = %.2f\n", broadcast / direct);
    return 0;
  };
  return BenchReport::RunAll(argc, argv, lastLine);
}
