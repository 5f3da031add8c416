#pragma once
// Pins an object's world rotation to the one it had when enabled, whatever
// its parents do (a health bar that must not tilt with the castle).
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class FreeRotateHandle : public engine::Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

  engine::Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  float size = 2.0f;
};
