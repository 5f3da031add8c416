/*
 * Fills in a game-over card once, in Start, from the current level and the configurations. A win
 * card turns the castle's hit points into a star count and hands it to the Reveal routine;
 * otherwise the message, if there is one, gets the text from LeftToDo.
 */
#include "ui/GUIResult.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelsConfiguration.h"
#include "platform/core/Container.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void GUIResult::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>(), c.Resolve<GameplayConfiguration>(),
                      c.Resolve<LevelsConfiguration>());
}

void GUIResult::DependencyInjection(GameManager* game, GameplayConfiguration* gameplay,
                                    LevelsConfiguration* levels) {
  gameManager = game;
  gameplayConfig = gameplay;
  levelsConfig = levels;
}

void GUIResult::Start() {
  const Level* level = gameManager->CurrentLevel;
  if (win) {
    // Set before the reveal begins, so StarsEarned gives the final count while StarsShown is still
    // climbing. A missing level counts as 0 hit points.
    earned = gameplayConfig->StarsFor(level ? level->CastleHP() : 0, levelsConfig->MaxHP);
    // Collapsed at once, or the stars would be visible during the delay before the first one.
    for (engine::Transform* star : stars) star->SetLocalScale(engine::Vec3(0.0f));
    StartRoutine(Reveal(earned));
  } else if (messageTMP) {
    messageTMP->text = LeftToDo();
  }
}

int32_t GUIResult::StarsShown() const {
  int32_t shown = 0;
  // Each comparison adds 0 or 1, so a star counts as shown once its pop has passed half size.
  for (const engine::Transform* star : stars) shown += star->LocalScale().x > 0.5f;
  return shown;
}

std::string GUIResult::LeftToDo() const {
  const Level* level = gameManager->CurrentLevel;
  const LevelData* data = gameManager->CurrentLevelData.get();
  if (!level || !data) return "";
  // The larger number is used as the total so the text never reads "45 of 40": 12 left of 40 gives
  // "12 of 40", 45 left gives "45 of 45".
  std::string text = std::to_string(level->EnemiesLeft) + " of " +
                     std::to_string(std::max(data->EnemiesToDefeat, level->EnemiesLeft));
  if (data->VikingsToDefeat > 0 && level->VikingsLeft > 0)
    return text + " enemies and " + std::to_string(level->VikingsLeft) + " of " +
           std::to_string(std::max(data->VikingsToDefeat, level->VikingsLeft)) + " vikings to go";
  return text + " to go";
}

// One star after another, each popping in with a chime.
engine::Routine GUIResult::Reveal(int32_t count) {
  co_await engine::WaitSeconds(FIRST_STAR_DELAY);
  // With three stars the pops start 0.45, 0.75 and 1.05 seconds in. Each lasts 0.35, so it
  // overlaps the next by 0.05. The size check guards against a count above the stars on the
  // template.
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(stars.size()); ++i) {
    engine::Tweens::Scale(*stars[static_cast<size_t>(i)], 1.0f, STAR_POP)
        .SetEase(engine::Ease::OutBack);
    AudioManager::Play(Sound::Combo);
    co_await engine::WaitSeconds(STAR_INTERVAL);
  }
}
