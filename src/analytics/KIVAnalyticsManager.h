#pragma once
// Reports the start and the end of every level to the publisher's analytics
// service; it learns about levels only from the game-state messages. Those
// two reports are all the publisher gets: the game's other events (a board
// without moves re-coloured, ...) stay in the game's own log.
#include "platform/scene/Component.h"
#include "types/GameState.h"

class GameManager;

template <class C>
class ListenerSet;

class KIVAnalyticsManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager);

  void OnEnable() override;
  void OnDisable() override;

  // Gameplay: game started. GameOverWin / GameOverLose: game finished, with the
  // number of levels won so far as the level name. Anything else: nothing.
  void OnGameStateChange(GameState gameState, GameState previousGameState);

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<KIVAnalyticsManager> LISTENERS;

  GameManager* gameManager = nullptr;
};
