#pragma once
// The settings panel, opened by the HUD's gear (or the pause menu): switches
// for the music, the sound effects, vibration and the colour-blind shapes.
// Each switch changes the progress record and writes it at once, so it
// survives a restart. The game is held still while the panel is open.
#include "platform/scene/Component.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui
class GameManager;
class GUIManager;

class GUISettings : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager, GUIManager* guiManager);

  // Set on the template.
  engine::ui::Toggle* Music = nullptr;
  engine::ui::Toggle* Effects = nullptr;
  engine::ui::Toggle* Vibration = nullptr;
  engine::ui::Toggle* Shapes = nullptr;
  engine::ui::Button* Done = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Closes the panel (the Done button; Esc on the desktop).
  void Close();

 private:
  // The switches into the record, the record into the file and the mix.
  void Changed();

  GameManager* gameManager = nullptr;
  GUIManager* guiManager = nullptr;
};
