// The effect spawner: where each effect appears, its removal two real
// seconds later (paused or not), effects that remove themselves first, and
// the real effect templates.
#include <functional>
#include <limits>

#include "grid/DestroyGO.h"
#include "grid/GridFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace {

using engine::Vec3;
using gridtest::GridFixture;

// Effects are spawned through the particle manager or straight from their templates, found again
// by template name, and watched while the engine is stepped by frames or seconds. Checks in time
// come in pairs just before and just after a deadline, and weak handles tell whether an object is
// still there without touching a destroyed one. Errors and exceptions logged meanwhile are
// gathered in a list, which the tests about removal and templates expect to be empty at their end.
class EffectSpawnerTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    logId = engine::Log::Subscribe([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception)
        problems.push_back(m.text);
    });
  }
  void TearDown() override {
    // The subscribed callback holds this fixture's pointer, so it has to go before the fixture
    // does. Unsubscribing first also keeps messages logged during the base teardown out of the
    // list.
    engine::Log::Unsubscribe(logId);
    GridFixture::TearDown();
  }
  // A looping smoke that removes itself with DestroyGO.
  void RegisterSmoke(const char* name, bool particle, float time) {
    // The template is built later, after this call has returned, so the lambda takes its settings
    // by value.
    engine_.Templates().Register(name, [particle, time](engine::GameObject& root) {
      engine::ParticleSystem::Settings s;
      s.looping = true;
      s.rateOverTime = 60;
      // Three seconds outlasts the time the smoke is watched for, so a steady particle count can
      // only mean that emission has stopped.
      s.minLifetime = s.maxLifetime = 3;
      root.AddComponent<engine::ParticleSystem>(s);
      auto* self = root.AddComponent<DestroyGO>();
      // With Particle set, time is spent twice: once until emission stops and once more until the
      // object goes. Without it the object goes after time alone.
      self->Particle = particle;
      self->time = time;
    });
  }
  int logId = 0;
  std::vector<std::string> problems;
};

TEST_F(EffectSpawnerTest, EachEffectAppearsAtItsPointWithoutRotationOrParent) {
  struct Case {
    const char* what;
    std::function<void(ParticleManager&)> spawn;
    const char* name;
    Vec3 at;
  };
  // The points passed in are not all used as they are: a death puff stays at its point, fire and
  // both lightning effects rise by 1, and the helmet moves up 2.5 and 0.25 along z, from (1, 0, 1)
  // to (1, 2.5, 1.25).
  const Case cases[] = {
      {"death of a red enemy standing at (1, 0, 2)",
       [](ParticleManager& p) { p.SpawnEnemyDying(MatColor::Red, Vec3(1, 1, 2)); },
       TemplateNames::DEATH_PUFF_RED,
       {1, 1, 2}},
      {"death of a blue one",
       [](ParticleManager& p) { p.SpawnEnemyDying(MatColor::Blue, Vec3(0, 1, 0)); },
       TemplateNames::DEATH_PUFF_BLUE,
       {0, 1, 0}},
      {"fire at the cell (0, 0, 0)",
       [](ParticleManager& p) { p.SpawnFireExplosion(Vec3(0, 1, 0)); },
       TemplateNames::FIRE_EXPLOSION,
       {0, 2, 0}},
      {"lightning explosion",
       [](ParticleManager& p) { p.SpawnLightningExplosion(Vec3(2, 1, -1)); },
       TemplateNames::LIGHTNING_EXPLOSION,
       {2, 2, -1}},
      {"lightning strike",
       [](ParticleManager& p) { p.SpawnLightningStrike(Vec3(-1, 1, 3)); },
       TemplateNames::LIGHTNING_STRIKE,
       {-1, 2, 3}},
      {"helmet",
       [](ParticleManager& p) { p.SpawnHelmetParticle(Vec3(1, 0, 1)); },
       TemplateNames::HELMET_PARTICLE,
       {1, 2.5f, 1.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spawn(*particles);
    engine::GameObject* effect = scene().Find(c.name);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().Position(), c.at);
    EXPECT_EQ(effect->transform().Rotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(effect->Parent(), nullptr);
    // Removed at once, so that the next case starts without this effect.
    scene().DestroyImmediate(effect);
  }
  // No puff belongs to MatColor::None, and asking for one throws instead of spawning nothing.
  EXPECT_THROW(particles->SpawnEnemyDying(MatColor::None, Vec3(0.0f)), std::out_of_range);
}

TEST_F(EffectSpawnerTest, TheIceTrailCrossesTheColumnFromHighAboveTheFirstCellToAboveTheLast) {
  particles->SpawnIceTrail(Vec3(1, 0, -3.5f), Vec3(1, 0, 3.5f));
  engine::GameObject* trail = scene().Find(TemplateNames::ICE_TRAIL);
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->transform().Position(), Vec3(1, 3.5f, -3.5f));
  // Two frames of 1/60 s make about 0.033 s, enough for the whole flight. The first frame alone
  // already covers some 0.017 of the 0.02 s, so frost emitted only where the trail stands at each
  // frame would leave most of the column bare.
  Frames(2);  // 0.02 s
  EXPECT_EQ(trail->transform().Position(), Vec3(1, 2, 3.5f));
  // Frost is left all along the way, not only where it ends.
  auto* frost = trail->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(frost, nullptr);
  // The extremes start reversed, so the first particle sets both. If there were none, nearest
  // would keep its huge value and the check below would fail.
  float nearest = std::numeric_limits<float>::max(), farthest = -nearest;
  for (const auto& p : frost->Particles()) {
    nearest = std::min(nearest, p.position.z);
    farthest = std::max(farthest, p.position.z);
  }
  EXPECT_GT(frost->ParticleCount(), 50);
  EXPECT_LT(nearest, -2.5f);
  EXPECT_GT(farthest, 2.5f);
}

TEST_F(EffectSpawnerTest, EffectsGoTwoRealSecondsLaterEvenWhilePaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    engine::Time::SetTimeScale(timeScale);
    particles->SpawnFireExplosion(Vec3(0.0f));
    particles->SpawnLightningStrike(Vec3(0.0f));
    particles->SpawnHelmetParticle(Vec3(0.0f));
    // The handles are taken anew in each round; the names find this round's effects because the
    // previous ones are gone by then.
    engine::Weak<engine::GameObject> fire(scene().Find(TemplateNames::FIRE_EXPLOSION));
    engine::Weak<engine::GameObject> strike(scene().Find(TemplateNames::LIGHTNING_STRIKE));
    engine::Weak<engine::GameObject> helmet(scene().Find(TemplateNames::HELMET_PARTICLE));
    // 1.95 s and then 2.05 s lie on either side of the two-second removal. At time scale 0 game
    // time stands still, so only a timer on real time passes the second round.
    Seconds(1.95);
    EXPECT_TRUE(fire && strike && helmet);
    Seconds(0.1);
    EXPECT_FALSE(fire || strike || helmet);
  }
  // The time scale is global to the engine, and the last round left it at 0.
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(problems.empty());
}

TEST_F(EffectSpawnerTest, DestroyGOStopsTheParticlesFirstAndRemovesTheEffectAsLongAfter) {
  RegisterSmoke("Smoke", true, 1);
  engine::GameObject* smoke = scene().Instantiate("Smoke", Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  engine::Weak<engine::GameObject> alive(smoke);
  auto* emitter = smoke->GetComponent<engine::ParticleSystem>();
  Seconds(0.95);
  EXPECT_TRUE(emitter->IsEmitting());
  Seconds(0.1);
  // The emitter is a plain pointer into the smoke, so the test stops here if the object has
  // already gone.
  ASSERT_TRUE(alive);
  EXPECT_FALSE(emitter->IsEmitting());
  const int left = emitter->ParticleCount();
  EXPECT_GT(left, 0) << "the particles already out live on";
  Seconds(0.5);
  // At 1.55 s not one particle has been added or has died since 1.05 s. The object is then still
  // there at 1.95 s and gone at 2.05 s, twice its time of 1 s.
  EXPECT_EQ(emitter->ParticleCount(), left);
  Seconds(0.4);
  EXPECT_TRUE(alive);
  Seconds(0.1);
  EXPECT_FALSE(alive);
}

TEST_F(EffectSpawnerTest, AnEffectThatRemovedItselfMakesTheLaterRemovalDoNothing) {
  RegisterSmoke("QuickPuff", false, 0.5f);
  RegisterSmoke("FadingPuff", true, 0.4f);
  for (const char* name : {"QuickPuff", "FadingPuff"}) {
    SCOPED_TRACE(name);
    // The spawner takes the template's name from the assets, so a fire explosion now produces the
    // puff that removes itself.
    assets.FireExplosionParticle = name;
    particles->SpawnFireExplosion(Vec3(0.0f));
    engine::Weak<engine::GameObject> puff(scene().Find(name));
    ASSERT_TRUE(puff);
    // QuickPuff goes at 0.5 s; FadingPuff stops at 0.4 s and goes at 0.8 s. Both are gone before
    // the spawner's own removal is due.
    Seconds(0.9);
    EXPECT_FALSE(puff);
    // This runs on to 2.4 s, past the two-second removal, which must find its target missing
    // without logging an error.
    Seconds(1.5);
  }
  EXPECT_TRUE(problems.empty());
}

TEST_F(EffectSpawnerTest, TheEffectTemplatesBurstAndThePuffsWearTheirColour) {
  const char* effects[] = {TemplateNames::FIRE_EXPLOSION, TemplateNames::LIGHTNING_EXPLOSION,
                           TemplateNames::LIGHTNING_STRIKE, TemplateNames::HELMET_PARTICLE};
  for (const char* name : effects) {
    SCOPED_TRACE(name);
    engine::GameObject* effect = scene().Instantiate(name, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    Frames(2);
    int particleCount = 0;
    // An effect may spread its particles over several child systems, so the counts are added up.
    for (auto* system : effect->GetComponentsInChildren<engine::ParticleSystem>())
      particleCount += system->ParticleCount();
    EXPECT_GT(particleCount, 5);
  }
  const MatColor colours[] = {MatColor::Blue, MatColor::Green, MatColor::Purple, MatColor::Red,
                              MatColor::Yellow};
  std::vector<engine::Vec4> seen;
  for (MatColor c : colours) {
    SCOPED_TRACE(MatColorName(c));
    engine::GameObject* puff =
        scene().Instantiate(assets.GetDeathParticle(c), Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    auto* bits = puff->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(bits, nullptr);
    Frames(1);
    EXPECT_GT(bits->ParticleCount(), 10);
    // Each colour is compared with all those before it, which covers every pair of the five.
    for (const engine::Vec4& other : seen) EXPECT_NE(bits->settings.startColor, other);
    seen.push_back(bits->settings.startColor);
  }
  // Index 3 is red only because of the order of the colours array above; reordering that array
  // means changing this index.
  const engine::Vec4 red = seen[3];
  EXPECT_GT(red.r, red.g + 0.3f);
  EXPECT_GT(red.r, red.b + 0.3f);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
