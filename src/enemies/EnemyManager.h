#pragma once
// Owns every enemy of the level (they are its children): the wait queues
// beside the grid, the waves that fill the grid, the rebuild of a resumed
// level, the castle attack, the flight at the end, and the tutorials' tap
// restrictions.
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/WaitQueue.h"
#include "platform/scene/Component.h"

class AssetsConfiguration;
class GameplayConfiguration;
class LevelsConfiguration;
class GameManager;
class GridManager;
class GridNode;
class GameData;
class Level;

template <class C>
class ListenerSet;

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

  // Every enemy under the manager, in the queues and on the grid, in the
  // order they were made.
  std::vector<Enemy*> AllEnemies() const;
  // Whether any enemy under the manager is on its way somewhere.
  bool AnyEnemyMoving() const;

  // Why a snapshot cannot be rebuilt on a grid of `gridSize` with `queueCount`
  // queues and the level's `colors` (when given), or empty when it can: a cell,
  // queue or slot out of range, two things on one cell or slot, a colour the
  // level does not use, a fallen castle, counters that say the level is won or
  // below zero, or no enemy at all while enemies are still to be defeated.
  static std::string SnapshotMisfit(const GameData& gameData, engine::Vec2Int gridSize,
                                    int queueCount, const std::vector<MatColor>* colors = nullptr);

  // When the settled board would take no tap (no two neighbours of one colour,
  // no special enemy), re-colours the grid's enemies from the level's colour
  // set until it takes one, keeping their places, kinds and the counters.
  // Where no two enemies stand together to be given one colour, one enemy
  // turns into a modifier instead (GridManager::SpawnModifierOnDeadBoard).
  // Logs it, takes the snapshot and broadcasts NoMoves. Returns whether the
  // board was changed.
  bool ReshuffleIfNoMoves();
  // A board still without a move (the first level has no modifiers, or no
  // enemy could become one) marches on as after a turn, DEAD_BOARD_PAUSE
  // later, and the next wave comes (GridManager::MarchWithoutTap); logged,
  // with NoMoves. Returns whether it will march.
  bool MarchIfNoMoves();
  // The beat between the "No moves" notice and the march, as a turn's arrows
  // take one: a board nothing can change at once would march every frame.
  static constexpr float DEAD_BOARD_PAUSE = 0.5f;
  // The most random re-colourings tried before two neighbours are given one
  // colour outright.
  static constexpr int MAX_RESHUFFLE_ROUNDS = 16;

  // Slots of every queue.
  static constexpr int32_t QUEUE_SIZE = 10;

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<EnemyManager> LISTENERS;

  // The queues, one per spawn point of the level object, head 1.5 units
  // behind the entry row.
  void InitQueues();
  // One wave filling the empty cells up to `spawnHeight` rows.
  engine::Routine SpawnEnemiesCoroutine(int32_t spawnHeight);
  // The empty cells a wave fills, column by column, from the entry row up
  // to the first occupied, barricaded or frozen cell.
  std::vector<GridNode*> GetTargetNodes(int32_t height) const;
  // Per queue (in WaitQueues order) the cells it serves, deepest first.
  std::vector<std::vector<GridNode*>> GroupNodes(const std::vector<GridNode*>& targetNodes) const;
  // Sends one queue's leaving enemies to their cells, SpawnInterval apart,
  // then refills the queue. `marches`: the dead-board marches when the wave began.
  engine::Routine GetOnPositions(int32_t queue, std::vector<engine::Weak<Enemy>> enemies,
                                 std::vector<GridNode*> nodes, int32_t marches);
  // Moves a queue up and tops it up to ten at its spawn point; once nothing
  // moves it opens the input (each queue's end does), unless the wave's
  // board marches on.
  engine::Routine FillQueue(int32_t queue, int32_t marches);
  // Every VikingsFrequency-th enemy made at a spawn point becomes a viking.
  void TryMakeViking(Enemy* enemy);
  // A resumed dead board marches a frame after the start, when every start
  // listener has rebuilt its part.
  engine::Routine MarchAfterResume();
  engine::Routine MarchOnDeadBoard();
  Enemy* CreateEnemy(engine::Vec3 position);

  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  LevelsConfiguration* levelConfig = nullptr;
  GameManager* gameManager = nullptr;
  GridManager* gridManager = nullptr;
  Enemy::Factory* enemyFactory = nullptr;
  int32_t vikingFrequency = 0;
  // The enemies made under the manager, oldest first: every frame of a wave
  // asks whether any of them moves, and a search of the manager's whole
  // subtree (every enemy's five models) would cost more than the frame.
  mutable std::vector<engine::Weak<Enemy>> made;
  // How many times a dead board has marched on: a queue whose wave ended in
  // a march leaves the input to the next wave.
  int32_t deadBoardMarches = 0;
};
