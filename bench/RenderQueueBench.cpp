// The frame's draw queue for a crowded level: 300 stick figures of six parts
// in five colours (own material copies), with blob shadows, plus a dozen
// effects of particles. The last line is the queue build as a share of a
// 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchReport.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

// Holds an engine with one loaded scene. Each benchmark passes 0 for either the figures or the
// effects, so the draw queue and the particles are timed apart.
struct Crowd {
  Engine engine;
  Crowd(int figures, int effects) {
    engine.Scenes().Register("Bench", [](Scene&) {});
    engine.Scenes().LoadSceneNow("Bench");
    Scene& scene = *engine.Scenes().ActiveScene();
    auto shared = std::make_shared<Material>("Stick", Vec4(1));
    const Vec4 colours[5] = {
        {0, 0, 1, 1}, {0, 1, 0, 1}, {0.5f, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}};
    const PrimitiveType parts[6] = {PrimitiveType::Sphere,  PrimitiveType::Capsule,
                                    PrimitiveType::Capsule, PrimitiveType::Capsule,
                                    PrimitiveType::Capsule, PrimitiveType::Capsule};
    for (int i = 0; i < figures; ++i) {
      GameObject* figure = scene.CreateObject("Enemy");
      // Integer division lays the figures out ten to a row: figure 0 stands at (0, 0, 0) and
      // figure 299 at (9, 0, 29).
      figure->transform().SetPosition(Vec3(i % 10, 0, i / 10));
      for (int p = 0; p < 6; ++p) {
        GameObject* part = scene.CreateObject("Part", &figure->transform());
        part->transform().SetLocalPosition(Vec3(0, 0.3f * p, 0));
        part->transform().SetLocalScale(Vec3(0.2f));
        auto* r = part->AddComponent<MeshRenderer>(Primitives::Shared(parts[p]), shared);
        r->Material()->SetColor(colours[i % 5]);
        // Only the part with p == 1, a capsule, casts a shadow, so 300 figures give 300 casters
        // rather than 1800.
        r->SetCastShadows(p == 1);
      }
    }
    for (int e = 0; e < effects; ++e) {
      ParticleSystem::Settings s;
      s.looping = true;
      s.rateOverTime = 60;
      s.minLifetime = s.maxLifetime = 1;
      s.spreadAngle = 180;
      s.gravity = Vec3(0, -4, 0);
      scene.CreateObject("Puff")->AddComponent<ParticleSystem>(s);
    }
    // Seventy frames are about 1.17 s, longer than the 1 s particle lifetime. By then particles
    // die as fast as they are born, so each effect holds at about 60 (60 per second for 1 s) and
    // the timing does not catch the build-up.
    for (int i = 0; i < 70; ++i) engine.Tick(1.0 / 60);
  }
};

void BM_BuildQueue(benchmark::State& state) {
  Crowd crowd(300, 0);
  DrawQueue queue;
  for (auto _ : state) {
    queue.Build(crowd.engine.Service<RenderWorld>());
    benchmark::DoNotOptimize(queue.Batches().data());
  }
  state.counters["batches"] = static_cast<double>(queue.Batches().size());
  state.counters["instances"] = static_cast<double>(queue.InstanceCount());
  // 300 figures of 6 parts make 1800 instances; a queue that lost some would look faster than it
  // is. The error also makes BenchReport drop the time, so the last line then prints 0.
  if (queue.InstanceCount() != 1800) state.SkipWithError("the crowd is not all drawn");
}
BENCHMARK(BM_BuildQueue)->Unit(benchmark::kMicrosecond);

void BM_StepParticles(benchmark::State& state) {
  Crowd crowd(0, 12);
  auto& world = crowd.engine.Service<RenderWorld>();
  for (auto _ : state) world.StepParticles(1.0f / 60);
  state.counters["particles"] = world.ParticleCount();
}
BENCHMARK(BM_StepParticles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    // RealSeconds is in seconds whatever unit the table shows, so a build of 1 ms prints 0.001 /
    // (1 / 60) = 0.06.
    std::printf("draw queue of 1800 figure parts / 60 Hz frame budget = %.6f\n",
                report.RealSeconds("BM_BuildQueue") / (1.0 / 60));
    return 0;
  });
}
