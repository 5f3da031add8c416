#pragma once
// Templates (by name), materials and effects. The per-colour arrays hold one
// entry per colour Blue..Yellow, indexed by MatColor.
#include <string>
#include <utility>
#include <vector>

#include "core/Configuration.h"
#include "platform/render/Material.h"
#include "types/MatColor.h"

class LevelsConfiguration;

class AssetsConfiguration : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "AssetsConfiguration";
  const char* ClassName() const override { return CLASS_NAME; }

  std::string EnemyPrefab;
  std::string BarricadePrefab;
  std::string ArrowPrefab;
  std::string HandPrefab;
  std::string BckgdPrefab;
  std::string IceCube;
  std::vector<engine::MaterialRef> BodyMaterials;
  std::vector<engine::MaterialRef> HeadMaterials;
  std::vector<engine::MaterialRef> LightingMaterials;
  engine::MaterialRef GrayMaterial;
  std::vector<std::string> DeathParticles;
  std::string FireExplosionParticle;
  std::string LightningExplosionParticle;
  std::string LightningStrikeParticle;
  std::string IceTrail;
  std::string HelmetParticle;

  void DependencyInjection(LevelsConfiguration* levelConfig);

  using MaterialPair = std::pair<engine::MaterialRef, engine::MaterialRef>;  // body, head
  // Body and head of a colour drawn from the current level's colour set.
  MaterialPair GetRandomMat() const;
  // The lookups below throw std::out_of_range for a colour without an entry (None).
  MaterialPair GetMat(MatColor color) const;
  // The colour whose body material is `mat` (by identity), or -1.
  int GetColor(const engine::MaterialRef& mat) const;
  engine::MaterialRef GetLightningMat(MatColor color) const;
  const std::string& GetDeathParticle(MatColor color) const;

 private:
  LevelsConfiguration* levelConfig = nullptr;
};
