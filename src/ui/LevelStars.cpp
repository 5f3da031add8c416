/*
 * Turns a win into a star count in the progress record. The listener set calls OnGameStateChange,
 * which ignores other states and asks Earned for the value, computed from the castle's current hit
 * points against the configured maximum.
 */
#include "ui/LevelStars.h"

#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "platform/core/Container.h"

void LevelStars::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>(), c.Resolve<GameplayConfiguration>(),
                      c.Resolve<LevelsConfiguration>());
}

void LevelStars::DependencyInjection(GameManager* game, GameplayConfiguration* gameplay,
                                     LevelsConfiguration* levels) {
  gameManager = game;
  gameplayConfig = gameplay;
  levelsConfig = levels;
}

// Before the state changes: the win writes the record right after.
constinit const ListenerSet<LevelStars> LevelStars::LISTENERS{
    Listen<Message::PreGameStateChange, &LevelStars::OnGameStateChange>(ListenerPriority::DEFAULT),
};

void LevelStars::OnEnable() { LISTENERS.AddAll(this); }

void LevelStars::OnDisable() { LISTENERS.RemoveAll(this); }

int32_t LevelStars::Earned() const {
  const Level* level = gameManager->CurrentLevel;
  // Without a current level the castle counts as having 0 hit points.
  return gameplayConfig->StarsFor(level ? level->CastleHP() : 0, levelsConfig->MaxHP);
}

void LevelStars::OnGameStateChange(GameState next, GameState) {
  // The level data's name is the key the stars are stored under, so without data nothing is
  // recorded.
  if (next != GameState::GameOverWin || !gameManager->CurrentLevelData) return;
  gameManager->Progress.RecordStars(gameManager->CurrentLevelData->Name(), Earned());
}
