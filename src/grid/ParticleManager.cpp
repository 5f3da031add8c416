/*
 * Places the effects of an elimination as scene objects that callers need not clean up. Each
 * public call picks a template, settles the position with its own lift, if it has one, and goes
 * through Spawn, which creates the object and books its removal. The template names come from the
 * injected configuration, except for the combo burst, so the injection has to precede the other
 * effects.
 */
#include "grid/ParticleManager.h"

#include "core/AssetsConfiguration.h"
#include "platform/core/Container.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "types/TemplateNames.h"

namespace {
constexpr float kEffectLifetime = 2.0f;  // real seconds, paused or not
constexpr float kTrailFlight = 0.02f;
const engine::Vec3 kExplosionLift(0, 1, 0);
const engine::Vec3 kHelmetOffset(0, 2.5f, 0.25f);
const engine::Vec3 kTrailStartLift(0, 3.5f, 0);
const engine::Vec3 kTrailEndLift(0, 2, 0);
}  // namespace

void ParticleManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>());
}

void ParticleManager::DependencyInjection(AssetsConfiguration* assets) { assetsConfig = assets; }

engine::GameObject* ParticleManager::Spawn(const std::string& templateName, engine::Vec3 at) {
  engine::GameObject* effect =
      gameObject().GetScene().Instantiate(templateName, at, engine::Quat(1, 0, 0, 0), nullptr);
  // Targeted at the effect, so the removal dies with an effect that removed itself first.
  engine::Weak<engine::GameObject> handle(effect);
  engine::Tweens::DelayedCall(effect, kEffectLifetime, [handle] {
    if (engine::GameObject* e = handle.Get()) e->GetScene().Destroy(e);
  });
  // Callers use the pointer at once and do not keep it, since the object is removed after two
  // seconds.
  return effect;
}

void ParticleManager::SpawnEnemyDying(MatColor color, engine::Vec3 pos) {
  Spawn(assetsConfig->GetDeathParticle(color), pos);
}

void ParticleManager::SpawnFireExplosion(engine::Vec3 pos) {
  // DestroyModifier already passes a point one unit above the cell, so the blast shows two units
  // above it.
  Spawn(assetsConfig->FireExplosionParticle, pos + kExplosionLift);
}

void ParticleManager::SpawnLightningExplosion(engine::Vec3 pos) {
  Spawn(assetsConfig->LightningExplosionParticle, pos + kExplosionLift);
}

void ParticleManager::SpawnLightningStrike(engine::Vec3 pos) {
  Spawn(assetsConfig->LightningStrikeParticle, pos + kExplosionLift);
}

void ParticleManager::SpawnIceTrail(engine::Vec3 start, engine::Vec3 end) {
  engine::GameObject* trail = Spawn(assetsConfig->IceTrail, start + kTrailStartLift);
  engine::Tweens::Move(trail->transform(), end + kTrailEndLift, kTrailFlight);
}

void ParticleManager::SpawnHelmetParticle(engine::Vec3 pos) {
  Spawn(assetsConfig->HelmetParticle, pos + kHelmetOffset);
}

void ParticleManager::SpawnComboBurst(engine::Vec3 pos, int sparks) {
  // The burst is the game's own effect; a scene built without it shows none.
  engine::Scene& scene = gameObject().GetScene();
  // The template is looked up before Spawn, so a scene without it returns here instead of asking
  // for a missing name.
  if (sparks <= 0 || !scene.GetEngine().Templates().Find(TemplateNames::COMBO_BURST)) return;
  engine::GameObject* burst = Spawn(TemplateNames::COMBO_BURST, pos);
  // A template without a particle system is still placed and removed, but nothing is emitted.
  if (auto* particles = burst->GetComponentInChildren<engine::ParticleSystem>())
    particles->Emit(sparks);
}
