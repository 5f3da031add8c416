/*
 * Turns requests for a state into one integer parameter on the controller of the active model, and
 * reads the state back from the controller by name. Without an active model the requests do
 * nothing. GetAnimator has to run again whenever another model is switched on.
 */
#include "enemies/EnemyAnimator.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

void EnemyAnimator::GetAnimator() {
  animator = nullptr;
  for (engine::Animator* a : animators) {
    if (a && a->gameObject().ActiveSelf()) {
      animator = a;
      return;
    }
  }
  engine::Log::Warning(
      "EnemyAnimator on \"" + gameObject().Name() +
      "\": no model with an animation controller is active; the enemy will not animate");
}

void EnemyAnimator::SetSpeedParameter(EnemyState state) {
  // The enum's number is what the controller receives, so renumbering EnemyState changes which
  // animation plays.
  if (animator) animator->SetInteger(param, static_cast<int>(state));
}

void EnemyAnimator::Idle() { SetSpeedParameter(EnemyState::Idle); }
void EnemyAnimator::Walk() { SetSpeedParameter(EnemyState::Walk); }
void EnemyAnimator::Run() { SetSpeedParameter(EnemyState::Run); }
void EnemyAnimator::Attack() { SetSpeedParameter(EnemyState::Attack); }

void EnemyAnimator::Pause() {
  if (animator) animator->SetSpeed(0);
}

void EnemyAnimator::Resume() {
  if (animator) animator->SetSpeed(1);
}

EnemyState EnemyAnimator::State() const {
  if (!animator) return EnemyState::Idle;
  // This is what the controller is playing, which need not be what was last asked for; an unknown
  // name counts as Idle.
  const std::string& name = animator->CurrentStateName();
  if (name == "Idle") return EnemyState::Idle;
  if (name == "Walk") return EnemyState::Walk;
  if (name == "Run") return EnemyState::Run;
  if (name == "Attack") return EnemyState::Attack;
  return EnemyState::Idle;
}
