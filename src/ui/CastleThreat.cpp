/*
 * Keeps the set of marked enemies in step with the input lock. Each lock message first wipes the
 * old marks, and an unlock during play then asks the grid for the coming attackers, marks them and
 * passes their number to the HUD on the same object. Leaving play or disabling the component wipes
 * them too.
 */
#include "ui/CastleThreat.h"

#include "core/GameManager.h"
#include "core/ListenerSet.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "platform/core/Container.h"
#include "ui/GUIGameplay.h"

void CastleThreat::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GridManager>(), c.Resolve<GameManager>());
}

void CastleThreat::DependencyInjection(GridManager* grid, GameManager* game) {
  gridManager = grid;
  gameManager = game;
}

void CastleThreat::Awake() { hud = GetComponent<GUIGameplay>(); }

// After the tap input has taken the lock's change.
constinit const ListenerSet<CastleThreat> CastleThreat::LISTENERS{
    Listen<Message::LockInput, &CastleThreat::OnInputLock>(ListenerPriority::HUD),
    Listen<Message::PostGameStateChange, &CastleThreat::OnGameState>(ListenerPriority::HUD),
};

void CastleThreat::OnEnable() { LISTENERS.AddAll(this); }

void CastleThreat::OnDisable() {
  LISTENERS.RemoveAll(this);
  Clear();
}

void CastleThreat::OnInputLock(bool locked) {
  // Cleared before any test, so two unlocks in a row cannot leave a mark on an enemy that is no
  // longer predicted.
  Clear();
  if (locked || !gridManager || !gameManager || gameManager->GetGameState() != GameState::Gameplay)
    return;
  for (Enemy* enemy : gridManager->PredictAttackers()) {
    enemy->ShowThreat(true);
    marked.emplace_back(enemy);
  }
  if (hud) hud->ShowThreat(static_cast<int32_t>(marked.size()));
}

void CastleThreat::OnGameState(GameState state, GameState) {
  if (state != GameState::Gameplay) Clear();
}

std::vector<Enemy*> CastleThreat::Marked() const {
  std::vector<Enemy*> enemies;
  // An enemy destroyed since it was marked reads as null here and is left out.
  for (const auto& e : marked)
    if (e) enemies.push_back(e.Get());
  return enemies;
}

void CastleThreat::Clear() {
  for (auto& e : marked)
    if (e) e->ShowThreat(false);
  marked.clear();
  if (hud) hud->ShowThreat(0);
}
