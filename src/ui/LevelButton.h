#pragma once
// The popups' button: reloads the game scene, which starts the level the
// progress record now points to (the next one after a win, the same after a
// loss).
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine::ui {
class Button;
}

class LevelButton : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Stops every tween where it is, then reloads the active scene.
  void NextLevel();

  engine::ui::Button* button() const { return button_.Get(); }

 private:
  engine::Weak<engine::ui::Button> button_;
};
