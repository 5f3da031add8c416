#pragma once
// Places the short-lived effects of an elimination; each is removed 2 s later
// on real time.
#include "enemies/MatColor.h"
#include "platform/Component.h"

class AssetsConfiguration;

class ParticleManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig);

  // Filled in with the effect spawner.
  void SpawnEnemyDying(MatColor color, engine::Vec3 pos);
  void SpawnFireExplosion(engine::Vec3 pos);
  void SpawnLightningExplosion(engine::Vec3 pos);
  void SpawnLightningStrike(engine::Vec3 pos);
  void SpawnIceTrail(engine::Vec3 start, engine::Vec3 end);
  void SpawnHelmetParticle(engine::Vec3 pos);

  AssetsConfiguration* AssetsConfig() const { return assetsConfig; }

 private:
  AssetsConfiguration* assetsConfig = nullptr;
};
