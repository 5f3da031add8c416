/*
 * Turns the animator's current state and progress into an opacity and a scale every LateUpdate,
 * with PoseOf doing the arithmetic and touching no object. Awake adds a canvas group when the
 * object has none, so there is one to fade.
 */
#include "ui/GUIAnimatedPanel.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"

namespace {
bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

void GUIAnimatedPanel::Awake() {
  animator_ = GetComponent<engine::Animator>();
  group_ = GetComponent<engine::ui::CanvasGroup>();
  if (!group_) group_ = gameObject().AddComponent<engine::ui::CanvasGroup>();
}

// The share is clamped, so a state that runs past its end holds its last pose. An appear state
// goes from opacity 0 and 0.6 of restScale to full, overshooting on the way; a disappear state
// ends at 0.75 of restScale.
GUIAnimatedPanel::Pose GUIAnimatedPanel::PoseOf(const std::string& state, float share) const {
  const float t = std::clamp(share, 0.0f, 1.0f);
  if (Listed(appearStates, state))
    return {engine::EaseValue(engine::Ease::OutQuad, t),
            restScale * (0.6f + 0.4f * engine::EaseValue(engine::Ease::OutBack, t))};
  if (Listed(disappearStates, state))
    return {1.0f - engine::EaseValue(engine::Ease::InQuad, t),
            restScale * (1.0f - 0.25f * engine::EaseValue(engine::Ease::InBack, t))};
  return {1.0f, restScale};
}

void GUIAnimatedPanel::LateUpdate() {
  engine::Animator* animator = animator_.Get();
  if (!animator) return;
  const Pose pose = PoseOf(animator->CurrentStateName(), animator->NormalizedTime());
  if (auto* group = group_.Get()) group->alpha = pose.alpha;
  transform().SetLocalScale(engine::Vec3(pose.scale, pose.scale, 1.0f));
}
