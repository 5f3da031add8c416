#pragma once
// The desktop's keys for pausing, on the HUD: Esc or P opens the pause menu
// during play; Esc closes the top panel (settings, then the pause menu), P
// resumes from the pause menu.
#include "platform/scene/Component.h"

class GameManager;
class GUIManager;

class PauseHotkeys : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager, GUIManager* guiManager);
  void Update() override;

 private:
  GameManager* gameManager = nullptr;
  GUIManager* guiManager = nullptr;
};
