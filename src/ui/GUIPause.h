#pragma once
// The pause menu of the desktop (Esc or P): the game is held still until
// Resume; Settings opens the settings panel over it.
#include "platform/scene/Component.h"

namespace engine::ui {
class Button;
}
class GUIManager;

class GUIPause : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GUIManager* guiManager);

  // Set on the template.
  engine::ui::Button* Resume = nullptr;
  engine::ui::Button* Settings = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Close();
  void OpenSettings();

 private:
  GUIManager* guiManager = nullptr;
};
