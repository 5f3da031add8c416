#pragma once
// Shows a switch's "on" face (a green track with the knob on the right) while
// its toggle is on, however it was set: by a click or by the panel's setup.
#include "platform/scene/Component.h"

namespace engine::ui {
class Toggle;
}

class SwitchLook : public engine::Component {
 public:
  engine::ui::Toggle* toggle = nullptr;  // set on the template
  engine::GameObject* onFace = nullptr;
  void LateUpdate() override;
};
