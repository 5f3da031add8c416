#pragma once
// Pausing from the HUD: the pause button (for touch screens) and the
// desktop's keys. The button, Esc or P opens the pause menu during play; Esc
// closes the top panel (settings, then the pause menu), P resumes from the
// pause menu.
#include "platform/scene/Component.h"

class GameManager;
class GUIManager;

class PauseHotkeys : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager, GUIManager* guiManager);
  void Update() override;

  // The pause button: opens the pause menu during play, unless a panel is
  // already open over the game. True when it opened.
  bool OpenPauseMenu();

 private:
  GameManager* gameManager = nullptr;
  GUIManager* guiManager = nullptr;
};
