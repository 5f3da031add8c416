#include "core/Level.h"

#include "platform/GameObject.h"

void Level::InjectDependencies(engine::Container&) {
  // Resolved once the configuration assets are in the tree.
}

void Level::DependencyInjection(::AssetsConfiguration* assets, GameplayConfiguration* gameplay,
                                LevelsConfiguration* levels, GameManager* manager) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
  levelsConfig = levels;
  gameManager = manager;
}

void Level::Awake() {}
void Level::OnEnable() {}
void Level::OnDisable() {}

engine::Vec3 Level::CastlePosition() const {
  return sliderPivot ? sliderPivot->Position() : transform().Position();
}

void Level::StartTutorial() {}
void Level::SetEnemiesLeft(Level*) {}
void Level::LoadLevel(const GameData&) {}
void Level::UpdateHP() {}
bool Level::UpdateEnemiesLeft(int32_t, int32_t) { return false; }
void Level::ShakeCastle() {}
void Level::GetRandomVisuals() {}
