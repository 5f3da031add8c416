#pragma once
// Keeps the stars a win earned: as the level turns to won, before the win is
// written to the progress file, the castle's hit points left give one to
// three stars (GameplayConfiguration's thresholds) and the progress record
// keeps the best for the level. On the HUD, which lives as long as the level.
#include <cstdint>

#include "platform/scene/Component.h"
#include "types/GameState.h"

class GameManager;
class GameplayConfiguration;
class LevelsConfiguration;
template <class C>
class ListenerSet;

class LevelStars : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager, GameplayConfiguration* gameplayConfig,
                           LevelsConfiguration* levelsConfig);

  void OnEnable() override;
  void OnDisable() override;
  // Listener of PreGameStateChange: records the stars on GameOverWin.
  void OnGameStateChange(GameState next, GameState previous);

  // The stars the level's castle is worth now.
  int32_t Earned() const;

 private:
  static const ListenerSet<LevelStars> LISTENERS;

  GameManager* gameManager = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  LevelsConfiguration* levelsConfig = nullptr;
};
