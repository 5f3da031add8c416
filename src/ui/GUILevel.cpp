/*
 * Writes the level number into a label once, in Awake, so the game manager must be injected before
 * then.
 */
#include "ui/GUILevel.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/Container.h"
#include "platform/ui/Text.h"

void GUILevel::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>());
}

void GUILevel::DependencyInjection(GameManager* game) { gameManager = game; }

void GUILevel::Awake() {
  if (!levelTMP) return;
  const int32_t level = gameManager->Progress.Level;
  // With a stored Level of 4, the win popup reads "Level 4" and the other reads "Level 5".
  levelTMP->text = "Level " + std::to_string(win ? level : level + 1);
}
