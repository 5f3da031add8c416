#pragma once
// The castle's turrets: one arrow per target, all launched in one frame; the
// elimination waits until every arrow has landed.
#include <string>
#include <vector>

#include "platform/Component.h"

class AssetsConfiguration;
class GameplayConfiguration;

class ArrowsManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig, GameplayConfiguration* gameplayConfig);

  // Set on the level template: where the arrows start from.
  std::vector<engine::Transform*> turrets;

  bool ShootingComplete() const { return arrows.empty(); }
  // The flights below are filled in with the arrow volleys.
  void PrepareArrows(const std::vector<engine::Vec3>& targets);
  engine::Routine Shoot(engine::GameObject* arrow, engine::Vec3 start, engine::Vec3 mid,
                        engine::Vec3 target);

 private:
  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  std::vector<engine::GameObject*> arrows;
};
