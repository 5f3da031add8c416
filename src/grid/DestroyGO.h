#pragma once
// Lets an effect remove itself: after `time` seconds of game time it is
// destroyed, or, with `Particle`, its particles first stop emitting and it is
// destroyed `time` seconds after that.
#include "platform/scene/Component.h"

namespace engine {
class ParticleSystem;
}

class DestroyGO : public engine::Component {
 public:
  // Not read by the game.
  bool PooledObject = false;
  bool Particle = false;
  float time = 1;

  void Awake() override;
  void OnEnable() override;

  void DestroyParticle();
  void DestroyGONow();

 private:
  engine::ParticleSystem* particleSystem = nullptr;
};
