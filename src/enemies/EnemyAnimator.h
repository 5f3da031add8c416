#pragma once
// Wraps the active model's animation controller behind four named states and
// a pause.
#include <vector>

#include "enemies/EnemyState.h"
#include "platform/Component.h"

namespace engine {
class Animator;
}

class EnemyAnimator : public engine::Component {
 public:
  static constexpr const char* param = "Speed";

  // One controller per model, set on the template.
  std::vector<engine::Animator*> animators;

  void Awake() override { GetAnimator(); }

  // The behaviour below is filled in with the enemy actor.
  void GetAnimator();
  void Idle();
  void Walk();
  void Run();
  void Attack();
  void Pause();
  void Resume();
  EnemyState State() const;

 private:
  engine::Animator* animator = nullptr;
};
