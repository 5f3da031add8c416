#pragma once
// A piece knocked loose (a viking's helmet): it flies off with a velocity and
// a spin, falls under gravity on game time and comes to rest on the ground.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class DebrisMotion : public engine::Component {
 public:
  engine::Vec3 velocity{0.8f, 3.5f, 0.6f};
  engine::Vec3 spinDegrees{320, 90, 200};  // per second, about local x, y, z
  float gravity = 12;
  float groundY = 0.1f;

  void Update() override;

  bool Resting() const { return resting; }

 private:
  bool resting = false;
};
