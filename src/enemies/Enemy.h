#pragma once
// An enemy on the battlefield, waiting in a queue or standing on a cell. It
// makes no decisions: the queues, the waves and the elimination call it.
#include <vector>

#include "core/TemplateFactory.h"
#include "enemies/EnemyState.h"
#include "enemies/EnemyType.h"
#include "enemies/MatColor.h"
#include "platform/Component.h"

class AssetsConfiguration;
class GameplayConfiguration;
class EnemyAnimator;
namespace engine {
class MeshRenderer;
}

class Enemy : public engine::Component {
 public:
  // Creates an enemy from a template at a position and rotation under a parent.
  class Factory : public TemplateFactory<Enemy> {
   public:
    using TemplateFactory<Enemy>::TemplateFactory;
  };

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig, GameplayConfiguration* gameplayConfig);

  // Set on the template.
  EnemyAnimator* animator = nullptr;
  engine::MeshRenderer* regularBody = nullptr;
  engine::MeshRenderer* regularHead = nullptr;
  engine::MeshRenderer* lightningBody = nullptr;
  engine::MeshRenderer* lightningHead = nullptr;
  engine::MeshRenderer* vikingBody = nullptr;
  engine::MeshRenderer* vikingHead = nullptr;
  engine::MeshRenderer* IceCube = nullptr;
  engine::GameObject* stickman = nullptr;
  engine::GameObject* bomberman = nullptr;
  engine::GameObject* electro = nullptr;
  engine::GameObject* ice = nullptr;
  engine::GameObject* viking = nullptr;

  MatColor Color = MatColor::None;
  EnemyType Type = EnemyType::Regular;
  bool IsMoving = false;

  EnemyState State() const;

  // The behaviour below is filled in with the enemy actor.
  void SetMaterial(MatColor color);
  void SetRandomMaterial();
  void TurnGray();
  void RunPath(const std::vector<engine::Vec3>& targets);
  void WalkPath(const std::vector<engine::Vec3>& targets);
  void GoIdle();
  void Atack(bool castle);
  Enemy* ChangeType(EnemyType type);
  void Freeze();
  void Unfreeze();

  AssetsConfiguration* AssetsConfig() const { return assetsConfig; }
  GameplayConfiguration* GameplayConfig() const { return gameplayConfig; }

 private:
  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
};
