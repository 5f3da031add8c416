#include "input/FirstTutorial.h"

#include "core/Level.h"

void FirstTutorial::Awake() {
  if (auto* level = GetComponent<Level>()) assetsConfig = level->AssetsConfiguration();
}

// Filled in with the tutorials.
void FirstTutorial::ShowHand(engine::Vec3) {}
void FirstTutorial::HideHand(Enemy*) {}
