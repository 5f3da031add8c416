// Sections, in order:
//   Set-up        injection, the bus listeners, queries over every enemy
//   Level start   the wait queues of a new level or of the tutorial
//   Waves         filling the grid's empty cells, refilling the queues, a
//                 dead board re-coloured, given a modifier or marched on, vikings
//   First tutorial  the one enemy that may be tapped
//   Resumed level the snapshot's enemies rebuilt in place
//   The enemies' turn  the castle attack, the advance, the flight of a won level
#include "enemies/EnemyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AudioManager.h"
#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelData.h"
#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "core/Messenger.h"
#include "grid/GridManager.h"
#include "persistence/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "types/EnemyType.h"
#include "types/Layers.h"
#include "util/CollectionsExtensions.h"
#include "util/MatrixExtensions.h"

namespace {
// Where a leaving enemy heads first: one unit in front of its queue's head.
const engine::Vec3 QUEUE_EXIT(0, 0, 1);
}  // namespace

// ---- Set-up ----------------------------------------------------------------

void EnemyManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>(),
                      c.Resolve<GameManager>(), c.Resolve<LevelsConfiguration>(),
                      c.Resolve<GridManager>(), c.Resolve<Enemy::Factory>());
}

void EnemyManager::DependencyInjection(AssetsConfiguration* assets, GameplayConfiguration* gameplay,
                                       GameManager* game, LevelsConfiguration* levels,
                                       GridManager* grid, Enemy::Factory* factory) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
  gameManager = game;
  levelConfig = levels;
  gridManager = grid;
  enemyFactory = factory;
}

// The grid's start listeners run first (GRID), so the grid exists when the queues are built.
constinit const ListenerSet<EnemyManager> EnemyManager::LISTENERS{
    Listen<Message::StartTutorial, &EnemyManager::StartTutorial>(ListenerPriority::ENEMY_MANAGER),
    Listen<Message::StartLevel, &EnemyManager::SpawnEnemies>(ListenerPriority::ENEMY_MANAGER),
    Listen<Message::LoadLevel, &EnemyManager::LoadEnemies>(ListenerPriority::ENEMY_MANAGER),
    Listen<Message::EnemiesApproach, &EnemyManager::UpdatePositions>(ListenerPriority::DEFAULT),
    Listen<Message::AttackCastle, &EnemyManager::AttackCastle>(ListenerPriority::DEFAULT),
    Listen<Message::Run, &EnemyManager::Run>(ListenerPriority::DEFAULT),
    Listen<Message::ShowSecondTutorial, &EnemyManager::PrepSecondTutorial>(
        ListenerPriority::DEFAULT),
};

void EnemyManager::OnEnable() { LISTENERS.AddAll(this); }

void EnemyManager::OnDisable() { LISTENERS.RemoveAll(this); }

// Lists the living enemies in the order they were made and drops the dead entries of made in
// passing. The result is a separate list, so creating enemies while walking it does not disturb
// the walk.
std::vector<Enemy*> EnemyManager::AllEnemies() const {
  std::vector<Enemy*> all;
  all.reserve(made.size());
  // The destroyed ones drop out as they are met.
  auto keep = made.begin();
  // The write position trails the reading one, so an entry is overwritten after it has been read:
  // with the second of three dead, the third moves to place two and erase cuts the rest.
  for (auto& e : made) {
    if (Enemy* alive = e.Get()) {
      all.push_back(alive);
      *keep++ = e;
    }
  }
  made.erase(keep, made.end());
  return all;
}

bool EnemyManager::AnyEnemyMoving() const {
  return std::any_of(made.begin(), made.end(), [](const engine::Weak<Enemy>& e) {
    const Enemy* alive = e.Get();
    return alive && alive->IsMoving;
  });
}

Enemy* EnemyManager::CreateEnemy(engine::Vec3 position) {
  Enemy* e = enemyFactory->Create(assetsConfig->EnemyPrefab, position, engine::Quat(1, 0, 0, 0),
                                  &transform());
  // AllEnemies and AnyEnemyMoving see just what is entered here, so an enemy made past this method
  // would miss the layer changes, the wait for runners and the flight.
  made.emplace_back(e);
  return e;
}

// ---- Level start -----------------------------------------------------------

void EnemyManager::StartTutorial() {
  // The queues come first: the routine sizes its groups by WaitQueues and takes enemies from it.
  InitQueues();
  StartRoutine(SpawnEnemiesCoroutine(levelConfig->StartHeight));
}

void EnemyManager::SpawnEnemies(Level*) {
  InitQueues();
  StartRoutine(SpawnEnemiesCoroutine(levelConfig->StartHeight));
}

void EnemyManager::InitQueues() {
  // Half of the height less one, plus 1.5: a height of 8 gives 3.5 + 1.5 = 5, so the heads of the
  // queues stand at z = -5, each at the x of its spawn point.
  const float start = (static_cast<float>(gridManager->Height()) - 1) * 0.5f + 1.5f;
  WaitQueues.clear();
  const std::vector<engine::Transform*>& spawns = gameManager->CurrentLevel->SpawnTransforms;
  for (size_t i = 0; i < spawns.size(); ++i) {
    const engine::Vec3 s = spawns[i]->Position();
    WaitQueues.emplace_back(static_cast<int32_t>(i), engine::Vec3(s.x, 0, -start), s, QUEUE_SIZE);
  }
}

// ---- Waves -----------------------------------------------------------------

engine::Routine EnemyManager::SpawnEnemiesCoroutine(int32_t spawnHeight) {
  const int32_t marches = deadBoardMarches;
  if (vikingFrequency == 0) vikingFrequency = gameManager->CurrentLevelData->VikingsFrequency;
  Messenger::Broadcast<Message::LockInput>(true);

  std::vector<std::vector<GridNode*>> groups = GroupNodes(GetTargetNodes(spawnHeight));
  std::vector<std::vector<engine::Weak<Enemy>>> leaving(WaitQueues.size());
  for (size_t q = 0; q < WaitQueues.size(); ++q) {
    ::WaitQueue& queue = WaitQueues[q];
    for (GridNode* node : groups[q]) {
      Enemy* e = nullptr;
      if (queue.Count() > 0) {
        // A grey waiting enemy shows its fighting colour as it leaves.
        e = queue[0];
        e->SetRandomMaterial();
        queue.RemoveAt(0);
      } else {
        e = CreateEnemy(queue.SpawnPoint);
        e->SetRandomMaterial();
        TryMakeViking(e);
      }
      // The cell is taken now; the enemy runs there afterwards.
      node->Enemy = e;
      leaving[q].emplace_back(e);
    }
  }

  co_await engine::NextFrame();
  gameManager->SaveLevelData();
  for (size_t q = 0; q < WaitQueues.size(); ++q)
    StartRoutine(GetOnPositions(static_cast<int32_t>(q), std::move(leaving[q]),
                                std::move(groups[q]), marches));
}

// Collects in each column the cells before the first blocked one, at most height rows deep. With
// height 4 and the first enemy at Y 2, the cells at Y 0 and 1 are wanted; the one at Y 3 is not,
// even when empty, because the column is closed from Y 2 on.
std::vector<GridNode*> EnemyManager::GetTargetNodes(int32_t height) const {
  std::vector<GridNode*> targets;
  for (int x = 0; x < gridManager->Width(); ++x) {
    const std::vector<GridNode*> col = MatrixExtensions::GetCol(gridManager->Grid, x);
    int32_t limit = height;
    for (const GridNode* n : col) {
      if (n->Enemy || n->Barricade || n->Frozen) {
        limit = std::min(n->Y, height);
        break;
      }
    }
    for (GridNode* n : col)
      if (n->Y < limit) targets.push_back(n);
  }
  return targets;
}

std::vector<std::vector<GridNode*>> EnemyManager::GroupNodes(
    const std::vector<GridNode*>& targetNodes) const {
  std::vector<std::vector<GridNode*>> groups(WaitQueues.size());
  for (GridNode* n : targetNodes) {
    size_t nearest = 0;
    // Each cell goes to the queue nearest in x. The checked access throws when there are cells to
    // fill but no queue to fill them.
    float best = std::fabs(WaitQueues.at(0).StartPoint.x - n->Position.x);
    for (size_t q = 1; q < WaitQueues.size(); ++q) {
      const float d = std::fabs(WaitQueues[q].StartPoint.x - n->Position.x);
      // Strictly less, so on a tie the queue with the lower index keeps the cell: between queues
      // at x -1 and 1, a cell at 0 goes to the first.
      if (d < best) {
        best = d;
        nearest = q;
      }
    }
    groups[nearest].push_back(n);
  }
  // The deepest cell first; within a row the outer columns first.
  for (auto& group : groups)
    std::sort(group.begin(), group.end(), [this](const GridNode* a, const GridNode* b) {
      return gridManager->SortNodes(a, b) < 0;
    });
  return groups;
}

engine::Routine EnemyManager::GetOnPositions(int32_t queue,
                                             std::vector<engine::Weak<Enemy>> enemies,
                                             std::vector<GridNode*> nodes, int32_t marches) {
  for (size_t i = 0; i < enemies.size(); ++i) {
    if (Enemy* e = enemies[i].Get()) {
      e->RunPath({WaitQueues[queue].StartPoint + QUEUE_EXIT, nodes[i]->Position});
      AudioManager::Play(Sound::Run);
    }
    co_await engine::WaitSeconds(gameplayConfig->SpawnInterval);
  }
  StartRoutine(FillQueue(queue, marches));
}

engine::Routine EnemyManager::FillQueue(int32_t queue, int32_t marches) {
  for (int32_t i = 0; i < QUEUE_SIZE; ++i) {
    if (i < WaitQueues[queue].Count()) {
      WaitQueues[queue][i]->RunPath({WaitQueues[queue].SlotPosition(i)});
      continue;
    }
    co_await engine::WaitSeconds(gameplayConfig->SpawnInterval);
    ::WaitQueue& q = WaitQueues[queue];
    Enemy* e = CreateEnemy(q.SpawnPoint);
    e->SetRandomMaterial();
    TryMakeViking(e);
    e->TurnGray();
    q.Add(e);
    e->RunPath({q.SlotPosition(i)});
  }
  auto settled = [this] { return !AnyEnemyMoving(); };  // named: see Routine.h
  co_await engine::WaitUntil(settled);
  // Another queue's end of this wave found a dead board and marches on: the
  // next wave's own end opens the input.
  if (deadBoardMarches != marches) co_return;
  ShowTutorial();
  if (gameManager->GetGameState() == GameState::Gameplay) {
    if (!ReshuffleIfNoMoves() && MarchIfNoMoves()) co_return;
    Messenger::Broadcast<Message::LockInput>(false);
  }
}

bool EnemyManager::ReshuffleIfNoMoves() {
  const int mask = gameplayConfig->InputLayerMask;
  if (gridManager->AnyTapAccepted(mask)) return false;
  // The enemies a colour can join into a move: those with a colour, that a
  // tap can reach.
  std::vector<GridNode*> recolourable;
  for (GridNode* n : gridManager->GridToList()) {
    Enemy* e = n->Enemy;
    if (e && e->Color != MatColor::None && !n->Frozen &&
        engine::Physics::LayerInMask(e->gameObject().Layer(), mask))
      recolourable.push_back(n);
  }
  const std::string level =
      gameManager->CurrentLevelData ? gameManager->CurrentLevelData->Name() : std::string("?");
  // Two neighbours of one colour are a move: without two side by side, no
  // colouring makes one.
  std::pair<GridNode*, GridNode*> neighbours{nullptr, nullptr};
  for (size_t i = 0; !neighbours.first && i < recolourable.size(); ++i)
    for (size_t k = i + 1; !neighbours.first && k < recolourable.size(); ++k)
      if (std::abs(recolourable[i]->X - recolourable[k]->X) +
              std::abs(recolourable[i]->Y - recolourable[k]->Y) ==
          1)
        neighbours = {recolourable[i], recolourable[k]};
  // Lone enemies apart from each other: one of them becomes a modifier,
  // which a tap always takes.
  if (!neighbours.first) {
    const Enemy* turned = gridManager->SpawnModifierOnDeadBoard(mask);
    if (!turned) return false;
    engine::Log::Info("No moves on level \"" + level + "\": an enemy turned into a " +
                      EnemyTypeName(turned->Type) + " enemy");
    gameManager->SaveLevelData();
    Messenger::Broadcast<Message::NoMoves>(0);
    return true;
  }
  int rounds = 0;
  bool moves = false;
  while (!moves && rounds < MAX_RESHUFFLE_ROUNDS) {
    for (GridNode* n : recolourable) n->Enemy->SetMaterial(levelConfig->GetRandomColor());
    ++rounds;
    moves = gridManager->AnyTapAccepted(mask);
  }
  // Unlucky draws (many colours, few neighbours): two neighbours share one.
  if (!moves) neighbours.second->Enemy->SetMaterial(neighbours.first->Enemy->Color);
  engine::Log::Info("No moves on level \"" + level + "\": " + std::to_string(recolourable.size()) +
                    " enemies re-coloured (" + std::to_string(rounds) +
                    (rounds == 1 ? " round)" : " rounds)"));
  gameManager->SaveLevelData();
  Messenger::Broadcast<Message::NoMoves>(static_cast<int32_t>(recolourable.size()));
  return true;
}

bool EnemyManager::MarchIfNoMoves() {
  if (gridManager->AnyTapAccepted(gameplayConfig->InputLayerMask)) return false;
  const std::string level =
      gameManager->CurrentLevelData ? gameManager->CurrentLevelData->Name() : std::string("?");
  engine::Log::Info("No moves on level \"" + level + "\": the enemies march on");
  ++deadBoardMarches;
  // No tap until the march's wave has come (a resumed board has its input open).
  Messenger::Broadcast<Message::LockInput>(true);
  Messenger::Broadcast<Message::NoMoves>(0);
  StartRoutine(MarchOnDeadBoard());
  return true;
}

engine::Routine EnemyManager::MarchOnDeadBoard() {
  co_await engine::WaitSeconds(DEAD_BOARD_PAUSE);
  if (gameManager->GetGameState() == GameState::Gameplay) gridManager->MarchWithoutTap();
}

engine::Routine EnemyManager::MarchAfterResume() {
  // The level has taken the snapshot's counters when the next frame comes.
  co_await engine::NextFrame();
  if (gameManager->GetGameState() == GameState::Gameplay && !AnyEnemyMoving()) MarchIfNoMoves();
}

void EnemyManager::TryMakeViking(Enemy* enemy) {
  const LevelData& level = *gameManager->CurrentLevelData;
  if (level.VikingsToDefeat == 0) return;
  // The countdown goes by enemies made, not by waves: started at a frequency of 3, it turns the
  // third, sixth and ninth into vikings.
  if (--vikingFrequency == 0) {
    vikingFrequency = level.VikingsFrequency;
    enemy->ChangeType(EnemyType::Viking);
  }
}

// ---- First tutorial --------------------------------------------------------

void EnemyManager::ShowTutorial() {
  PlayerProgress& progress = gameManager->Progress;
  if (progress.FirstTutorialShown) return;
  progress.FirstTutorialShown = true;
  const std::vector<GridNode*> best = gridManager->GetBestCombo();
  if (best.empty()) return;  // nothing on the grid to point at
  const GridNode* node = CollectionsExtensions::RandomElement(best);
  std::vector<Enemy*> clickable;
  clickable.reserve(best.size());
  for (const GridNode* n : best) clickable.push_back(n->Enemy);
  DisableInputForAllExcept(clickable);
  Messenger::Broadcast<Message::ShowFirstTutorial>(node->Position);
}

void EnemyManager::DisableInputForAllExcept(const std::vector<Enemy*>& clickableEnemy) {
  // Takes the rest off the input layer, the waiting ones included. UpdatePositions puts the
  // enemies back on it at the next advance.
  for (Enemy* e : AllEnemies())
    if (std::find(clickableEnemy.begin(), clickableEnemy.end(), e) == clickableEnemy.end())
      e->gameObject().SetLayer(Layers::DEFAULT_INT);
}

void EnemyManager::PrepSecondTutorial(engine::Vec3) {
  // The special kinds keep the layer they have and so stay as tappable as they were; the
  // restriction lasts until UpdatePositions.
  for (Enemy* e : AllEnemies())
    if (e->Type == EnemyType::Regular) e->gameObject().SetLayer(Layers::DEFAULT_INT);
}

// ---- Resumed level ---------------------------------------------------------

std::string EnemyManager::SnapshotMisfit(const GameData& data, engine::Vec2Int gridSize,
                                         int queueCount, const std::vector<MatColor>* colors) {
  auto cell = [](engine::Vec2Int v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
  };
  auto onGrid = [&gridSize](engine::Vec2Int v) {
    return v.x >= 0 && v.y >= 0 && v.x < gridSize.x && v.y < gridSize.y;
  };
  const std::string snapshot = "the snapshot of \"" + data.LevelName + "\"";
  if (data.CastleHP <= 0)
    return snapshot + " has a fallen castle (" + std::to_string(data.CastleHP) + " hit points)";
  if (data.EnemiesLeft < 0 || data.VikingsLeft < 0 ||
      (data.EnemiesLeft == 0 && data.VikingsLeft == 0))
    return snapshot + " counts " + std::to_string(data.EnemiesLeft) + " enemies and " +
           std::to_string(data.VikingsLeft) + " vikings left, which no level being played has";
  if (data.Enemies.empty())
    return snapshot + " has no enemy while enemies are still to be defeated";
  const std::string grid =
      std::to_string(gridSize.x) + " x " + std::to_string(gridSize.y) + " grid";
  // What stands on each cell and waits in each slot, by index: inside the
  // bounds checked first, so the tables stay as small as the level.
  std::vector<char> cellTaken(static_cast<size_t>(std::max(0, gridSize.x * gridSize.y)), 0);
  std::vector<char> slotTaken(static_cast<size_t>(std::max(0, queueCount)) * QUEUE_SIZE, 0);
  // Cells are numbered row by row: on a grid 6 wide, cell (2, 1) has index 1 * 6 + 2 = 8. Call
  // this after onGrid, as it checks no bounds itself.
  auto cellAt = [&](engine::Vec2Int v) -> char& {
    return cellTaken[static_cast<size_t>(v.y) * gridSize.x + v.x];
  };
  for (size_t i = 0; i < data.Enemies.size(); ++i) {
    const EnemyData& d = data.Enemies[i];
    const std::string which = "enemy " + std::to_string(i) + " of " + snapshot;
    // The order of the branches matters: queue number and slot are known to be in range before
    // slotTaken is indexed with them.
    if (d.IsGrid) {
      if (!onGrid(d.GridIndex))
        return which + " stands on cell " + cell(d.GridIndex) + ", outside the " + grid;
      // The increment hands back the old count: 0 for the first enemy on a cell, which passes, and
      // 1 for the second, which is reported.
      if (cellAt(d.GridIndex)++)
        return which + " stands on cell " + cell(d.GridIndex) + " with another enemy";
    } else if (d.QueueNumber < 0 || d.QueueNumber >= queueCount) {
      return which + " waits in queue " + std::to_string(d.QueueNumber) + ", but the level has " +
             std::to_string(queueCount) + " queues";
    } else if (d.QueueIndex < 0 || d.QueueIndex >= QUEUE_SIZE) {
      return which + " waits in slot " + std::to_string(d.QueueIndex) +
             ", but a queue has slots 0.." + std::to_string(QUEUE_SIZE - 1);
    } else if (slotTaken[static_cast<size_t>(d.QueueNumber) * QUEUE_SIZE + d.QueueIndex]++) {
      return which + " waits in slot " + std::to_string(d.QueueIndex) + " of queue " +
             std::to_string(d.QueueNumber) + " with another enemy";
    }
    // Fire and ice enemies carry no colour; every other colour is the level's.
    if (colors && d.Color != MatColor::None &&
        std::find(colors->begin(), colors->end(), d.Color) == colors->end())
      return which + " is " + MatColorName(d.Color) + ", a colour the level does not use";
  }
  for (size_t i = 0; i < data.Barricades.size(); ++i) {
    const BarricadeData& b = data.Barricades[i];
    const std::string which = "barricade " + std::to_string(i) + " of " + snapshot;
    if (!onGrid(b.Index))
      return which + " stands on cell " + cell(b.Index) + ", outside the " + grid;
    if (cellAt(b.Index)++)
      return which + " stands on cell " + cell(b.Index) + " with an enemy or another barricade";
  }
  // An empty text says that the snapshot fits. LoadEnemies indexes the grid and the queues with
  // the values checked above.
  return {};
}

void EnemyManager::LoadEnemies(const GameData& gameData) {
  InitQueues();
  for (const EnemyData& d : gameData.Enemies) {
    if (!d.IsGrid) continue;
    GridNode* n = gridManager->Grid(d.GridIndex.x, d.GridIndex.y);
    Enemy* e = CreateEnemy(n->Position);
    n->Enemy = e;
    e->SetMaterial(d.Color);
    e->ChangeType(d.Type);
  }
  for (const EnemyData& d : gameData.Enemies) {
    if (d.IsGrid) continue;
    ::WaitQueue& q = WaitQueues.at(static_cast<size_t>(d.QueueNumber));
    Enemy* e =
        CreateEnemy(q.StartPoint + static_cast<float>(d.QueueIndex) * engine::Vec3(0, 0, -1));
    e->SetMaterial(d.Color);
    e->ChangeType(d.Type);
    e->TurnGray();
    q.Add(e);
  }
  for (::WaitQueue& q : WaitQueues) {
    while (q.Count() < q.Size) {
      Enemy* e = CreateEnemy(q.SlotPosition(q.Count()));
      e->SetRandomMaterial();
      e->TurnGray();
      q.Add(e);
    }
  }
  // A board saved without a move (by an older game) is not resumed stuck;
  // one that can be given none marches once the level has started.
  if (!ReshuffleIfNoMoves() && !gridManager->AnyTapAccepted(gameplayConfig->InputLayerMask))
    StartRoutine(MarchAfterResume());
}

// ---- The enemies' turn -----------------------------------------------------

void EnemyManager::AttackCastle(const std::vector<Enemy*>& enemies) {
  for (Enemy* e : enemies) {
    e->Atack(true);
    Messenger::Broadcast<Message::UpdateHP>();
  }
}

void EnemyManager::UpdatePositions(int32_t marchLength) {
  // The grid already says who stands where; this walks the models to their cells. An enemy already
  // standing at its cell is skipped by FollowPath.
  std::vector<GridNode*> nodes = gridManager->GridToList();
  CollectionsExtensions::Shuffle(nodes);
  for (GridNode* n : nodes)
    if (n->Enemy) n->Enemy->WalkPath({n->Position});
  // Lifts the tutorials' restrictions.
  for (Enemy* e : AllEnemies()) e->gameObject().SetLayer(Layers::INPUT_INT);
  StartRoutine(SpawnEnemiesCoroutine(marchLength));
}

void EnemyManager::Run() {
  for (Enemy* e : AllEnemies()) {
    const engine::Vec3 at = e->transform().Position();
    // Each enemy leaves by the side it is on, 10 units along x: from -1.5 to -11.5, from 2 to 12.
    // At exactly 0 there is no sign to go by, so a random draw decides.
    float side = 0;
    if (at.x < 0)
      side = -1;
    else if (at.x > 0)
      side = 1;
    else
      side = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    e->RunPath({at + 10.0f * engine::Vec3(side, 0, 0)});
  }
}
