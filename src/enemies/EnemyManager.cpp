#include "enemies/EnemyManager.h"

#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelsConfiguration.h"
#include "core/Messenger.h"
#include "grid/GridManager.h"
#include "platform/GameObject.h"

void EnemyManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>(), c.Resolve<GameManager>(),
                      c.Resolve<LevelsConfiguration>(), c.Resolve<GridManager>(), c.Resolve<Enemy::Factory>());
}

void EnemyManager::DependencyInjection(AssetsConfiguration* assets, GameplayConfiguration* gameplay,
                                       GameManager* game, LevelsConfiguration* levels, GridManager* grid,
                                       Enemy::Factory* factory) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
  gameManager = game;
  levelConfig = levels;
  gridManager = grid;
  enemyFactory = factory;
}

// The grid's start listeners run at -10, so the grid exists when the queues are built.
void EnemyManager::OnEnable() {
  Messenger::AddListener(Message::StartTutorial, this, &EnemyManager::StartTutorial, -5);
  Messenger::AddListener(Message::StartLevel, this, &EnemyManager::SpawnEnemies, -5);
  Messenger::AddListener(Message::LoadLevel, this, &EnemyManager::LoadEnemies, -5);
  Messenger::AddListener(Message::EnemiesApproach, this, &EnemyManager::UpdatePositions, 0);
  Messenger::AddListener(Message::AttackCastle, this, &EnemyManager::AttackCastle, 0);
  Messenger::AddListener(Message::Run, this, &EnemyManager::Run, 0);
  Messenger::AddListener(Message::ShowSecondTutorial, this, &EnemyManager::PrepSecondTutorial, 0);
}

void EnemyManager::OnDisable() {
  Messenger::RemoveListener(Message::StartTutorial, this, &EnemyManager::StartTutorial);
  Messenger::RemoveListener(Message::StartLevel, this, &EnemyManager::SpawnEnemies);
  Messenger::RemoveListener(Message::LoadLevel, this, &EnemyManager::LoadEnemies);
  Messenger::RemoveListener(Message::EnemiesApproach, this, &EnemyManager::UpdatePositions);
  Messenger::RemoveListener(Message::AttackCastle, this, &EnemyManager::AttackCastle);
  Messenger::RemoveListener(Message::Run, this, &EnemyManager::Run);
  Messenger::RemoveListener(Message::ShowSecondTutorial, this, &EnemyManager::PrepSecondTutorial);
}

std::vector<Enemy*> EnemyManager::AllEnemies() const { return gameObject().GetComponentsInChildren<Enemy>(true); }

// The waves, the rebuild of a resumed level and the turn are filled in with
// the enemy subsystem.
void EnemyManager::StartTutorial() {}
void EnemyManager::SpawnEnemies(Level*) {}
void EnemyManager::LoadEnemies(const GameData&) {}
void EnemyManager::UpdatePositions(int32_t) {}
void EnemyManager::AttackCastle(const std::vector<Enemy*>&) {}
void EnemyManager::Run() {}
void EnemyManager::PrepSecondTutorial(engine::Vec3) {}
void EnemyManager::ShowTutorial() {}
void EnemyManager::DisableInputForAllExcept(const std::vector<Enemy*>&) {}
