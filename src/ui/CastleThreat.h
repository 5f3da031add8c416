#pragma once
// Shows the player who strikes next: whenever input opens during play, the
// enemies that will hit the castle at the end of the next turn unless the
// tap takes them get their target mark, and the health bar shows the hit
// points they would cost. Both go as soon as input closes again.
#include <vector>

#include "platform/scene/Component.h"
#include "types/GameState.h"

class GameManager;
class GridManager;
class GUIGameplay;
class Enemy;
template <class C>
class ListenerSet;

class CastleThreat : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GridManager* gridManager, GameManager* gameManager);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Listener of LockInput: marks on release during play, clears on lock.
  void OnInputLock(bool locked);
  // Listener of PostGameStateChange: the marks go when the level ends.
  void OnGameState(GameState state, GameState previous);

  // The enemies marked now, in grid order.
  std::vector<Enemy*> Marked() const;

 private:
  static const ListenerSet<CastleThreat> LISTENERS;

  void Clear();

  GridManager* gridManager = nullptr;
  GameManager* gameManager = nullptr;
  GUIGameplay* hud = nullptr;
  std::vector<engine::Weak<Enemy>> marked;
};
