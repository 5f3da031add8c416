#pragma once
// Wraps the active model's animation controller behind four named states and
// a pause.
#include <vector>

#include "enemies/EnemyState.h"
#include "platform/scene/Component.h"

namespace engine {
class Animator;
}

class EnemyAnimator : public engine::Component {
 public:
  static constexpr const char* param = "Speed";

  // One controller per model, set on the template.
  std::vector<engine::Animator*> animators;

  void Awake() override { GetAnimator(); }

  // The controller of the first model that is itself active.
  void GetAnimator();
  engine::Animator* Current() const { return animator; }
  void Idle();
  void Walk();
  void Run();
  void Attack();
  void Pause();
  void Resume();
  EnemyState State() const;

 private:
  void SetSpeedParameter(EnemyState state);

  engine::Animator* animator = nullptr;
};
