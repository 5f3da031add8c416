#pragma once
// The level number on the game-over popups: the level just won on the win
// popup (winning has already counted it), the level being played otherwise.
#include "platform/scene/Component.h"

class GameManager;
namespace engine::ui {
class Text;
}

class GUILevel : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager);

  // Set on the template.
  engine::ui::Text* levelTMP = nullptr;
  bool win = false;

  void Awake() override;

 private:
  GameManager* gameManager = nullptr;
};
