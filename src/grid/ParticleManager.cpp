#include "grid/ParticleManager.h"

#include "core/AssetsConfiguration.h"
#include "platform/Container.h"

void ParticleManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>());
}

void ParticleManager::DependencyInjection(AssetsConfiguration* assets) { assetsConfig = assets; }

// Filled in with the effect spawner.
void ParticleManager::SpawnEnemyDying(MatColor, engine::Vec3) {}
void ParticleManager::SpawnFireExplosion(engine::Vec3) {}
void ParticleManager::SpawnLightningExplosion(engine::Vec3) {}
void ParticleManager::SpawnLightningStrike(engine::Vec3) {}
void ParticleManager::SpawnIceTrail(engine::Vec3, engine::Vec3) {}
void ParticleManager::SpawnHelmetParticle(engine::Vec3) {}
