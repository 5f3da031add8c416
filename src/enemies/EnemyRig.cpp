/*
 * Turns an animator's current state and clip time into limb angles, once per frame. LateUpdate
 * finds how far the clip has played, PoseFor maps state and phase to a pose without touching any
 * object, and Swing writes the angles to the limbs. Awake has to store the upper body's rest
 * position and scale first, because each frame's pose is an offset from them.
 */
#include "enemies/EnemyRig.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Eases in and out with zero slope at both ends; 0.25 gives about 0.16 and 0.5 gives 0.5. The
// clamp lets callers pass a ratio from before or after their time window.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Right arm of the attack over its clip: raised up and back, brought down in
// front, then back to hanging.
float AttackArm(float t) {
  // The three windows take 35, 12 and 53 percent of the clip, and each starts at the angle where
  // the last one ended, so the arm never jumps. At 0.41, halfway through the blow, it is at 52.5
  // degrees.
  if (t < 0.35f) return Lerp(0, 150, Smooth(t / 0.35f));
  if (t < 0.47f) return Lerp(150, -45, Smooth((t - 0.35f) / 0.12f));
  return Lerp(-45, 0, Smooth((t - 0.47f) / 0.53f));
}

void Swing(engine::Transform* limb, float degrees, float outward) {
  if (limb) limb->SetLocalRotation(engine::Euler(degrees, 0, outward));
}

}  // namespace

EnemyRig::Pose EnemyRig::PoseFor(const std::string& state, float phase) {
  Pose p;
  const float s = std::sin(phase * kTwoPi);
  if (state == "Walk") {
    p.lean = 4;
    // The cosine peaks where the sine is zero, so the body is highest as the legs pass each other,
    // twice per cycle.
    p.bob = 0.03f * std::abs(std::cos(phase * kTwoPi));
    p.leftLeg = 28 * s;
    p.rightLeg = -28 * s;
    p.leftArm = -22 * s;
    p.rightArm = 22 * s;
  } else if (state == "Run") {
    p.lean = 14;
    p.bob = 0.06f * std::abs(std::cos(phase * kTwoPi));
    p.leftLeg = 50 * s;
    p.rightLeg = -50 * s;
    p.leftArm = -45 * s;
    p.rightArm = 45 * s;
  } else if (state == "Attack") {
    const float t = std::clamp(phase, 0.0f, 1.0f);
    p.rightArm = AttackArm(t);
    // The left arm reaches -12 degrees at 0.35, holds until 0.47 and returns to 0 by the end;
    // outside its window each factor rests at 0 or 1.
    p.leftArm = -12 * Smooth(t / 0.35f) * (1 - Smooth((t - 0.47f) / 0.53f));
    // Lean back into the wind-up, forward into the blow.
    p.lean = t < 0.35f
                 ? -6 * Smooth(t / 0.35f)
                 : Lerp(-6, 10, Smooth((t - 0.35f) / 0.12f)) * (1 - Smooth((t - 0.47f) / 0.53f));
    p.leftLeg = -10;
    p.rightLeg = 10;
  } else {
    p.breathe = 0.03f * s;
    p.leftArm = 3 * s;
    p.rightArm = 3 * s;
  }
  return p;
}

void EnemyRig::Awake() {
  if (upper) {
    upperRest = upper->LocalPosition();
    upperScale = upper->LocalScale();
  }
  // The counter is shared by all figures, giving offsets of 0, 0.37, 0.74, 0.11 and so on.
  static int figures = 0;
  idleOffset = std::fmod(static_cast<float>(figures++) * 0.37f, 1.0f);
}

void EnemyRig::LateUpdate() {
  if (skin) {
    const engine::MaterialRef& wear = skin->SharedMaterial();
    for (engine::MeshRenderer* limb : limbs)
      if (limb && limb->SharedMaterial() != wear) limb->SetSharedMaterial(wear);
  }
  if (!animator) return;

  const std::string& state = animator->CurrentStateName();
  float length = 1;
  for (const engine::AnimatorState& s : animator->States())
    if (s.name == state) length = s.length;
  float phase = length > 0 ? animator->ClipTime() / length : 0;
  // Only idling is shifted; an offset attack would start in the middle of its blow.
  if (state == "Idle" || state.empty()) phase = std::fmod(phase + idleOffset, 1.0f);

  const Pose pose = PoseFor(state, phase);
  if (upper) {
    // Set from the stored rest values, not the current ones, or the offsets would add up frame
    // after frame.
    upper->SetLocalPosition(upperRest + engine::Vec3(0, pose.bob, 0));
    upper->SetLocalRotation(engine::Euler(pose.lean, 0, 0));
    upper->SetLocalScale(upperScale * engine::Vec3(1, 1 + pose.breathe, 1));
  }
  // Arms hang a little away from the body.
  Swing(leftArm, pose.leftArm, -6);
  Swing(rightArm, pose.rightArm, 6);
  Swing(leftLeg, pose.leftLeg, 0);
  Swing(rightLeg, pose.rightLeg, 0);
}
