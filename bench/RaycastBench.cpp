// Cost of turning one tap into a hit: the ray through a screen point and the
// ray cast over a full board (a 10×10 grid and four queues of ten, each enemy
// with a body capsule and a head sphere on a child object). Printed last as a
// share of one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchReport.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

void BuildBoard(Scene& scene) {
  GameObject* camera = scene.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPositionAndRotation(Vec3(0, 14, -9), LookRotation(Vec3(0, -14, 9)));
  camera->AddComponent<Camera>()->SetOrthographic(true);
  auto enemy = [&scene](Vec3 at) {
    GameObject* root = scene.CreateObject("enemy");
    root->SetLayer(3);
    root->transform().SetPosition(at);
    root->AddComponent<CapsuleCollider>(Vec3(0, 0.5f, 0), 0.25f, 1.0f, 1);
    GameObject* head = scene.CreateObject("head", &root->transform());
    head->SetLayer(3);
    head->transform().SetLocalPosition(Vec3(0, 1.1f, 0));
    head->AddComponent<SphereCollider>(Vec3(0), 0.2f);
  };
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) enemy(Vec3(x - 4.5f, 0, y - 4.5f));
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i < 10; ++i) enemy(Vec3(q * 2 - 3.0f, 0, -6.0f - i));
}

struct Board {
  Engine engine;
  Board() {
    engine.Scenes().Register("Board", BuildBoard);
    engine.Scenes().LoadSceneNow("Board");
  }
};

void BM_TapToHit(benchmark::State& state) {
  Board board;
  Camera* camera = Camera::Main();
  Vec2 screen = Vec2(camera->WorldToScreenPoint(Vec3(0.5f, 0.5f, 0.5f)));
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += Physics::Raycast(camera->ScreenPointToRay(screen), 100, 1 << 3, hit);
    benchmark::DoNotOptimize(hit);
  }
  if (hits == 0) state.SkipWithError("the tap hit nothing");
}
BENCHMARK(BM_TapToHit);

}  // namespace

int main(int argc, char** argv) {
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    std::printf("tap to hit over 280 colliders / 60 Hz frame budget = %.6f\n",
                report.RealSeconds("BM_TapToHit") / (1.0 / 60));
    return 0;
  });
}
