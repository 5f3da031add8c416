#pragma once
// Poses one enemy model from its animation controller: breathing when idle,
// swinging arms and legs when walking or running (with a lean into the run),
// and a wind-up and blow of the right arm when attacking. The pose follows the
// controller's clip time, so a paused controller holds the pose. The limbs
// wear whatever material the body wears (grey in a queue, the colour on the
// field).
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

class EnemyRig : public engine::Component {
 public:
  // Angles in degrees about the model's x axis; positive tilts a hanging
  // limb backwards and the upper body forwards.
  struct Pose {
    float lean = 0;     // upper body
    float breathe = 0;  // share of extra height of the upper body
    float bob = 0;      // height of the upper body above its rest
    float leftArm = 0, rightArm = 0;
    float leftLeg = 0, rightLeg = 0;
  };
  // The pose of a state at `phase`, the share of its clip played (0..1).
  static Pose PoseFor(const std::string& state, float phase);

  // Set on the template.
  engine::Animator* animator = nullptr;
  engine::Transform* upper = nullptr;  // pivots at the hips
  engine::Transform* leftArm = nullptr;
  engine::Transform* rightArm = nullptr;
  engine::Transform* leftLeg = nullptr;
  engine::Transform* rightLeg = nullptr;
  engine::MeshRenderer* skin = nullptr;
  std::vector<engine::MeshRenderer*> limbs;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vec3 upperRest{0.0f};
  engine::Vec3 upperScale{1.0f};
  // Figures standing side by side breathe out of step.
  float idleOffset = 0;
};
