#pragma once
// Leaves particles all along the way its object moves, however far it goes
// in one frame: the ice trail streaks the whole column although it crosses it
// in a frame or two.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {
class ParticleSystem;
}

class TrailEmitter : public engine::Component {
 public:
  float particlesPerUnit = 12;

  void Start() override;
  void LateUpdate() override;

 private:
  engine::ParticleSystem* particles = nullptr;
  engine::Vec3 last{0.0f};
  float carry = 0;
};
