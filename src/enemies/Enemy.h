#pragma once
// An enemy on the battlefield, waiting in a queue or standing on a cell. It
// makes no decisions: the queues, the waves and the elimination call it.
#include <vector>

#include "enemies/EnemyState.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "types/EnemyType.h"
#include "types/MatColor.h"
#include "types/TemplateFactory.h"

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

  // The figure stands this far ahead (+z, towards the castle) of the point
  // the enemy stands on, so that as the camera sees it from over the castle
  // the body falls within its own cell and not onto the cell behind.
  static constexpr float FIGURE_FORWARD = 0.28f;
  // The tap target: the cell's square on the ground, a thin box under the
  // figure. Every point of a cell's footprint on screen reaches its enemy,
  // and none reaches the enemy in front (a body would catch those rays).
  static constexpr float FOOTPRINT = 0.98f;
  static constexpr float FOOTPRINT_HEIGHT = 0.04f;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig,
                           GameplayConfiguration* gameplayConfig);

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
  // The target rings on the ground under an enemy about to strike the castle.
  engine::GameObject* threatMark = nullptr;

  MatColor Color = MatColor::None;
  EnemyType Type = EnemyType::Regular;
  bool IsMoving = false;

  EnemyState State() const;

  // Paints the models with the colour's materials; None only records the colour.
  void SetMaterial(MatColor color);
  // A colour drawn from the level's colour set.
  void SetRandomMaterial();
  // Queue look: grey body and head; Color is kept.
  void TurnGray();
  // In the queue look (grey) until SetMaterial gives it its colour again.
  bool IsGray() const { return gray; }
  // After a random start delay of up to 0.1 s (real time), runs or walks
  // through the points one after the other, then goes idle facing +z. Nothing
  // happens when the enemy already stands at the first point.
  void RunPath(const std::vector<engine::Vec3>& targets);
  void WalkPath(const std::vector<engine::Vec3>& targets);
  void GoIdle();
  // Marks the enemy as one that strikes the castle next turn (or clears it).
  void ShowThreat(bool shown);
  bool ThreatShown() const;
  // A swing after up to 0.2 s; on the castle the blow (OnAttack) lands 0.4 s
  // into it; idle again 0.9 s into it.
  void Atack(bool castle);
  // Shows the kind's model; fire and ice enemies lose their colour.
  Enemy* ChangeType(EnemyType type);
  // Ice block on, pose held.
  void Freeze();
  // The ice melts over 0.5 s, then the pose moves again.
  void Unfreeze();
  // The visible model sways side to side and settles (WOBBLE_SECONDS): the
  // answer to a tap the grid refuses. The enemy neither moves nor changes.
  void Wobble();
  static constexpr float WOBBLE_SECONDS = 0.35f;
  // The model now shown, of the five.
  engine::GameObject* ActiveModel() const;

  // Designers' shortcuts to look at the special kinds on a placed enemy.
  void Kachow() { ChangeType(EnemyType::Lighting); }
  void Viking() { ChangeType(EnemyType::Viking); }
  void Ice() { ChangeType(EnemyType::Ice); }

  AssetsConfiguration* AssetsConfig() const { return assetsConfig; }
  GameplayConfiguration* GameplayConfig() const { return gameplayConfig; }

 private:
  bool gray = false;
  void FollowPath(const std::vector<engine::Vec3>& targets, bool run);

  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  // The pending end of a thaw; a new freeze cancels it.
  engine::Tween thaw;
};
