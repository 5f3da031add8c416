#include "app/bots/PaceWatch.h"

#include <exception>

#include "app/bots/TurnWatch.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/ListenerSet.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "grid/TurnRules.h"
#include "platform/time/Time.h"

// After every game listener: the tap's turn has begun (or been refused) and
// the level has answered the combo. The combo answer is true, which the grid
// ignores, so the watch never changes a turn.
constinit const ListenerSet<PaceWatch> PaceWatch::LISTENERS{
    Listen<Message::OnTap, &PaceWatch::OnTap>(ListenerPriority::OBSERVER_LAST),
    Listen<Message::OnCombo, &PaceWatch::OnCombo>(ListenerPriority::OBSERVER_LAST),
};

PaceWatch::PaceWatch(TurnWatch& w) : watch(w) {
  LISTENERS.AddAll(this);
  watch.onInputReleased = [this] { OnInputOpen(); };
}

PaceWatch::~PaceWatch() {
  watch.onInputReleased = nullptr;
  // A bus already cleared (between tests) has nothing left to remove.
  try {
    LISTENERS.RemoveAll(this);
  } catch (const std::exception&) {
  }
}

bool PaceWatch::AnyHit() const {
  for (const auto& [enemy, type] : onGrid) {
    const Enemy* e = enemy.Get();
    if (!e || (type == EnemyType::Viking && e->Type != EnemyType::Viking)) return true;
  }
  return false;
}

void PaceWatch::OnTap(Enemy* tapped) {
  // TurnWatch counts the tap as a turn when the grid locked input for it.
  if (watch.Turns() == turnsSeen) return;
  turnsSeen = watch.Turns();
  turns.emplace_back();
  timing = true;
  tapAt = engine::Time::RealNow();
  onGrid.clear();
  GridManager* grid = watch.Grid();
  if (!grid) return;
  for (GridNode* node : grid->GridToList()) {
    if (!node->Enemy) continue;
    onGrid.emplace_back(engine::Weak<Enemy>(node->Enemy), node->Enemy->Type);
    if (node->Enemy != tapped) continue;
    std::vector<GridNode*> cluster;
    grid->GetRegularCluster(node, tapped->Color, cluster);
    turns.back().cluster = static_cast<int32_t>(cluster.size());
  }
}

bool PaceWatch::OnCombo(int32_t combo, int32_t vikings) {
  if (timing && !turns.empty()) {
    turns.back().combo = combo;
    turns.back().vikings = vikings;
  }
  return true;
}

void PaceWatch::AfterFrame() {
  // A new load of the game scene starts its own count of turns and its run-in.
  if (watch.Turns() < turnsSeen || watch.LevelOutcome() == TurnWatch::Outcome::Waiting) {
    turnsSeen = watch.Turns();
    levelOpened = false;
    timing = false;
  }
  if (timing && !turns.back().firstHit && AnyHit())
    turns.back().firstHit = engine::Time::RealNow() - tapAt;
  if (watch.LevelOutcome() == TurnWatch::Outcome::Won ||
      watch.LevelOutcome() == TurnWatch::Outcome::Lost)
    timing = false;
}

void PaceWatch::OnInputOpen() {
  // A resumed level opens without a wave: its first release ends a turn, not a run-in.
  if (!levelOpened) {
    levelOpened = true;
    if (watch.Turns() == 0) {
      const GameManager* game = watch.Game();
      runIns.push_back({game && game->CurrentLevelData ? game->CurrentLevelData->Name() : "",
                        watch.LevelSeconds()});
    }
  }
  if (timing && !turns.back().inputOpen) {
    turns.back().inputOpen = engine::Time::RealNow() - tapAt;
    timing = false;
  }
  ++boardStates;
  GridManager* grid = watch.Grid();
  if (!grid) return;
  for (const GridNode* node : grid->GridToList()) {
    const Enemy* e = node->Enemy;
    if (e && TurnRules::IsModifier(e->Type)) {
      ++boardsWithModifier;
      return;
    }
  }
}
