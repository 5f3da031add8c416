#pragma once
// The enemy: one root carrying Enemy, EnemyAnimator and the collider the tap
// ray hits (on the Input layer), and five alternative models under it, each
// with its own renderers, animation controller and rig: the stick figure
// (active), the walking bomb, the glowing lightning figure, the ice crystal
// figure and the horned viking. The block of ice that shows while the enemy is
// frozen is a child too, switched off. Also registers the ice block alone.
#include "platform/scene/Template.h"

namespace engine {
class GameObject;
class Animator;
}  // namespace engine

class EnemyTemplate {
 public:
  static void Register(engine::TemplateRegistry& registry);
  static void Build(engine::GameObject& root);
  // The translucent block around a frozen enemy, on `root` itself, with its
  // own material exposing "_Erode".
  static void BuildIceCube(engine::GameObject& root);
  // The four states selected by "Speed" 0..3, the same for every model.
  static void AddStates(engine::Animator& animator);

  // Clip lengths in seconds.
  static constexpr float IDLE_LENGTH = 2.0f;
  static constexpr float WALK_LENGTH = 0.9f;
  static constexpr float RUN_LENGTH = 0.5f;
  static constexpr float ATTACK_LENGTH = 0.9f;
};
