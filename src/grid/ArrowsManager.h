#pragma once
// The castle's turrets: one arrow per target, all launched in one frame; the
// elimination waits until every arrow has landed.
#include <string>
#include <vector>

#include "platform/scene/Component.h"

class AssetsConfiguration;
class GameplayConfiguration;

class ArrowsManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig,
                           GameplayConfiguration* gameplayConfig);

  // Set on the level template: where the arrows start from.
  std::vector<engine::Transform*> turrets;

  bool ShootingComplete() const { return arrows.empty(); }
  // One arrow per target from the nearest turret, all in this frame.
  void PrepareArrows(const std::vector<engine::Vec3>& targets);
  // Flies one arrow along the arc start → mid → target over FlyightDuration
  // seconds of game time, facing its way, then removes it.
  engine::Routine Shoot(engine::GameObject* arrow, engine::Vec3 start, engine::Vec3 mid,
                        engine::Vec3 target);
  // The arrows in flight.
  const std::vector<engine::GameObject*>& Arrows() const { return arrows; }

 private:
  // Nearest to the target; the first listed on a tie; nullptr without turrets.
  engine::Transform* NearestTurret(engine::Vec3 target) const;

  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  std::vector<engine::GameObject*> arrows;
};
