#include "enemies/Enemy.h"

#include "core/AssetsConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "enemies/EnemyAnimator.h"

void Enemy::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>());
}

void Enemy::DependencyInjection(AssetsConfiguration* assets, GameplayConfiguration* gameplay) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
}

EnemyState Enemy::State() const { return animator ? animator->State() : EnemyState::Idle; }

// The enemy actor's behaviour is filled in by its developer.
void Enemy::SetMaterial(MatColor color) { Color = color; }
void Enemy::SetRandomMaterial() {}
void Enemy::TurnGray() {}
void Enemy::RunPath(const std::vector<engine::Vec3>&) {}
void Enemy::WalkPath(const std::vector<engine::Vec3>&) {}
void Enemy::GoIdle() { IsMoving = false; }
void Enemy::Atack(bool) {}
Enemy* Enemy::ChangeType(EnemyType type) {
  Type = type;
  return this;
}
void Enemy::Freeze() {}
void Enemy::Unfreeze() {}
