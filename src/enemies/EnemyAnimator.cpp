#include "enemies/EnemyAnimator.h"

// Filled in with the enemy actor, once the animation controllers exist.
void EnemyAnimator::GetAnimator() {}
void EnemyAnimator::Idle() {}
void EnemyAnimator::Walk() {}
void EnemyAnimator::Run() {}
void EnemyAnimator::Attack() {}
void EnemyAnimator::Pause() {}
void EnemyAnimator::Resume() {}
EnemyState EnemyAnimator::State() const { return EnemyState::Idle; }
