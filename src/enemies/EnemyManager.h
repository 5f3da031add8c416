#pragma once
// Owns every enemy of the level (they are its children): the wait queues
// beside the grid, the waves that fill the grid, the rebuild of a resumed
// level, the castle attack, the flight at the end, and the tutorials' tap
// restrictions.
#include <cstdint>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/WaitQueue.h"
#include "platform/Component.h"

class AssetsConfiguration;
class GameplayConfiguration;
class LevelsConfiguration;
class GameManager;
class GridManager;
class GridNode;
class GameData;
class Level;

class EnemyManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig, GameplayConfiguration* gameplayConfig,
                           GameManager* gameManager, LevelsConfiguration* levelConfig,
                           GridManager* gridManager, Enemy::Factory* enemyFactory);

  void OnEnable() override;
  void OnDisable() override;

  // The queues of the level, in spawn-point order.
  std::vector<::WaitQueue> WaitQueues;
  // Not used by the game.
  std::vector<Enemy*> WaitQueue;

  // Start handlers (the grid's run first).
  void StartTutorial();
  void SpawnEnemies(Level* level);
  void LoadEnemies(const GameData& gameData);
  // The turn after a tap, and the end of a won level.
  void UpdatePositions(int32_t marchLength);
  void AttackCastle(const std::vector<Enemy*>& enemies);
  void Run();
  // Tutorial restrictions.
  void PrepSecondTutorial(engine::Vec3 vec);
  void ShowTutorial();
  void DisableInputForAllExcept(const std::vector<Enemy*>& clickableEnemy);

  // Every enemy under the manager, in the queues and on the grid.
  std::vector<Enemy*> AllEnemies() const;

 private:
  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  LevelsConfiguration* levelConfig = nullptr;
  GameManager* gameManager = nullptr;
  GridManager* gridManager = nullptr;
  Enemy::Factory* enemyFactory = nullptr;
  int32_t vikingFrequency = 0;
};
