#include "grid/ArrowsManager.h"

void ArrowsManager::InjectDependencies(engine::Container&) {
  // Resolved once the configuration assets are in the tree.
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
