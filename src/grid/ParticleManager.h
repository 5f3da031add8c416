#pragma once
// Places the short-lived effects of an elimination; each is removed 2 s later
// on real time.
#include <string>

#include "platform/scene/Component.h"
#include "types/MatColor.h"

class AssetsConfiguration;

class ParticleManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig);

  // Positions are world positions; see each for the lift it adds.
  void SpawnEnemyDying(MatColor color, engine::Vec3 pos);
  // The three below show one unit above `pos`.
  void SpawnFireExplosion(engine::Vec3 pos);
  void SpawnLightningExplosion(engine::Vec3 pos);
  void SpawnLightningStrike(engine::Vec3 pos);
  // Starts 3.5 above `start` and lands 2 above `end` within 0.02 s.
  void SpawnIceTrail(engine::Vec3 start, engine::Vec3 end);
  // Above and a little in front of a viking's cell.
  void SpawnHelmetParticle(engine::Vec3 pos);
  // A burst of `sparks` golden sparks at `pos`: a combo's size made visible.
  void SpawnComboBurst(engine::Vec3 pos, int sparks);

  AssetsConfiguration* AssetsConfig() const { return assetsConfig; }

 private:
  // A new effect at `at`, no rotation, no parent, removed 2 s later on real time.
  engine::GameObject* Spawn(const std::string& templateName, engine::Vec3 at);

  AssetsConfiguration* assetsConfig = nullptr;
};
