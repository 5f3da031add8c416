#include "grid/ParticleManager.h"

void ParticleManager::InjectDependencies(engine::Container&) {
  // Resolved once the configuration assets are in the tree.
}

void ParticleManager::DependencyInjection(AssetsConfiguration* assets) { assetsConfig = assets; }

// Filled in with the effect spawner.
void ParticleManager::SpawnEnemyDying(MatColor, engine::Vec3) {}
void ParticleManager::SpawnFireExplosion(engine::Vec3) {}
void ParticleManager::SpawnLightningExplosion(engine::Vec3) {}
void ParticleManager::SpawnLightningStrike(engine::Vec3) {}
void ParticleManager::SpawnIceTrail(engine::Vec3, engine::Vec3) {}
void ParticleManager::SpawnHelmetParticle(engine::Vec3) {}
