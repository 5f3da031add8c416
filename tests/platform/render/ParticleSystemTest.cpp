// Particles stepped by the frame headless: bursts and rate emission, lifetime,
// emission switched off with the living particles going on, motion, caps.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

// Steps effects with fixed 1/60-second engine ticks and reads particle counts and single particles
// back between the steps. The fixture owns the engine and must load a scene before the first
// effect is made, as each effect is a component on a new object in the active scene. All effects
// in a test advance together, so each is judged by its own count.
constexpr double kStep = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
  }
  ParticleSystem* Make(ParticleSystem::Settings s, Vec3 at = Vec3(0)) {
    GameObject* o = engine_.Scenes().ActiveScene()->CreateObject("Effect");
    o->transform().SetPosition(at);
    return o->AddComponent<ParticleSystem>(std::move(s));
  }
  // Adds 0.5 before the cast to round to the nearest tick: 0.3 s must give 18 ticks even if the
  // division comes out just under 18.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kStep + 0.5); i < n; ++i) engine_.Tick(kStep);
  }
  Engine engine_;
};

ParticleSystem::Settings Puff() {
  ParticleSystem::Settings s;
  // Each burst is a time and a count. With a life of 0.75 s the first 12 are gone by the check at
  // 49 ticks, about 0.82 s, while the 5 from 0.5 s live on to about 1.25 s.
  s.bursts = {{0, 12}, {0.5f, 5}};
  s.minLifetime = s.maxLifetime = 0.75f;
  return s;
}

TEST_F(ParticleSystemTest, BurstsFireOnTimeAndParticlesDieAtTheirLifetime) {
  auto* puff = Make(Puff());
  EXPECT_EQ(puff->ParticleCount(), 0) << "nothing before the first frame";
  engine_.Tick(kStep);
  EXPECT_EQ(puff->ParticleCount(), 12);
  Seconds(0.5);
  EXPECT_EQ(puff->ParticleCount(), 17) << "the second burst at 0.5 s";
  EXPECT_TRUE(puff->IsPlaying()) << "the one-second cycle is not over";
  Seconds(0.3);  // 0.8 s: the first burst is gone
  EXPECT_EQ(puff->ParticleCount(), 5);
  EXPECT_EQ(engine_.Service<RenderWorld>().ParticleCount(), 5);
  Seconds(1.0);
  EXPECT_EQ(puff->ParticleCount(), 0);
  EXPECT_FALSE(puff->IsAlive());
}

TEST_F(ParticleSystemTest, RateEmissionAndTheEmissionSwitch) {
  // Without looping, emission ends with the one-second cycle, so 30 a second gives 30 after 2 s;
  // looping goes on and gives 60.
  struct Case {
    bool looping;
    double run;
    int expected;
  };
  // 30 a second, living 10 s: the count is what was emitted.
  for (const Case c : {Case{false, 2.0, 30}, Case{true, 2.0, 60}}) {
    ParticleSystem::Settings s;
    s.rateOverTime = 30;
    s.looping = c.looping;
    s.minLifetime = s.maxLifetime = 10;
    auto* p = Make(s);
    Seconds(c.run);
    EXPECT_NEAR(p->ParticleCount(), c.expected, 1) << "looping " << c.looping;
    p->gameObject().SetActive(false);
    EXPECT_EQ(p->ParticleCount(), 0) << "a switched-off effect shows nothing";
  }

  ParticleSystem::Settings s;
  s.rateOverTime = 60;
  s.looping = true;
  // Rate times life sets the steady count: 60 a second, each living 0.5 s, is 30.
  s.minLifetime = s.maxLifetime = 0.5f;
  auto* snow = Make(s);
  Seconds(1.0);
  const int before = snow->ParticleCount();
  EXPECT_NEAR(before, 30, 1);
  snow->SetEmission(false);
  Seconds(0.25);
  EXPECT_GT(snow->ParticleCount(), 0) << "emitted particles live on";
  EXPECT_LT(snow->ParticleCount(), before);
  // The silence now totals 0.55 s, longer than the 0.5 s life, so even the last particle emitted
  // before the switch is gone.
  Seconds(0.3);
  EXPECT_EQ(snow->ParticleCount(), 0);
  EXPECT_TRUE(snow->IsPlaying()) << "still playing, only silent";
  snow->SetEmission(true);
  Seconds(0.5);
  EXPECT_NEAR(snow->ParticleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesMoveInWorldSpaceWithinTheirCone) {
  ParticleSystem::Settings s;
  s.bursts = {{0, 200}};
  s.minSpeed = s.maxSpeed = 2;
  s.spreadAngle = 20;
  s.gravity = Vec3(0, -10, 0);
  s.minLifetime = s.maxLifetime = 5;
  s.startSize = 0.4f;
  s.endSize = 0.0f;
  s.startColor = Vec4(1, 1, 1, 1);
  s.endColor = Vec4(1, 0, 0, 0);
  s.maxParticles = 150;
  auto* sparks = Make(s, Vec3(3, 1, 0));
  sparks->transform().SetRotation(Euler(0, 0, -90));  // emit along +x
  engine_.Tick(kStep);
  ASSERT_EQ(sparks->ParticleCount(), 150) << "capped";
  for (const auto& p : sparks->Particles()) {
    Vec3 dir = glm::normalize(p.velocity);
    EXPECT_GT(dir.x, std::cos(glm::radians(20.5f))) << "outside the cone";
    // A particle keeps its start velocity on the tick it is born: one step of gravity would add
    // about 0.17 downward, far more than this tolerance allows.
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
  }
  sparks->transform().SetPosition(Vec3(100, 0, 0));
  Seconds(0.5);
  const auto& p = sparks->Particles()[0];
  // Moved 0.5 s from the emitter's first place (not its new one): x out along
  // the cone, y falling under gravity (about g t^2 / 2).
  EXPECT_GT(p.position.x, 3.0f + 0.8f);
  EXPECT_LT(p.position.x, 3.0f + 1.01f);
  EXPECT_NEAR(p.position.y, 1.0f - 0.5f * 10 * 0.25f, 0.3f);
  // The share of life used up, here about 0.5 / 5 = 0.1: size has shrunk from 0.4 to about 0.36
  // and green has faded from 1 to about 0.9.
  const float half = (p.age) / p.lifetime;
  EXPECT_NEAR(sparks->SizeOf(p), 0.4f * (1 - half), 1e-4f);
  EXPECT_NEAR(sparks->ColorOf(p).g, 1 - half, 1e-4f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameEffect) {
  ParticleSystem::Settings s = Puff();
  s.spreadAngle = 180;
  s.minSpeed = 0.5f;
  s.maxSpeed = 3;
  s.shapeRadius = 0.3f;
  auto* a = Make(s);
  auto* b = Make(s);
  // Make takes its settings by value, so the new seed reaches only c; a and b keep the one they
  // were made with.
  s.seed = 7;
  auto* c = Make(s);
  engine_.Tick(kStep);
  ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
  for (int i = 0; i < a->ParticleCount(); ++i) {
    EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    // Taking one step of travel back off gives the birth place, which must lie within the shape
    // radius of 0.3 around the origin.
    EXPECT_LE(glm::length(a->Particles()[i].position - a->Particles()[i].velocity * float(kStep)),
              0.3f + 1e-4f);
  }
  EXPECT_NE(a->Particles()[0].velocity, c->Particles()[0].velocity);
}

}  // namespace
