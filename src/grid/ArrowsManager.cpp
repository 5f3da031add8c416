#include "grid/ArrowsManager.h"

#include "core/AssetsConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "platform/Container.h"

void ArrowsManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>());
}

void ArrowsManager::DependencyInjection(AssetsConfiguration* assets, GameplayConfiguration* gameplay) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
}

// Filled in with the arrow volleys.
void ArrowsManager::PrepareArrows(const std::vector<engine::Vec3>&) {}

engine::Routine ArrowsManager::Shoot(engine::GameObject*, engine::Vec3, engine::Vec3, engine::Vec3) {
  co_return;
}
