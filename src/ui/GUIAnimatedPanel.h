#pragma once
// Poses an interface panel from the animation controller on its object, so
// the controller's states read as animations on screen: the panel pops and
// fades in while an appear state plays, shrinks and fades out while a
// disappear state plays, and stands still in any other state. The opacity
// goes to the panel's canvas group, the pop to its scale.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class CanvasGroup;
}

class GUIAnimatedPanel : public engine::Component {
 public:
  std::vector<std::string> appearStates;
  std::vector<std::string> disappearStates;
  float restScale = 1;

  void Awake() override;
  void LateUpdate() override;

  // The pose of a state at a share of its length: opacity and scale.
  struct Pose {
    float alpha = 1;
    float scale = 1;
  };
  Pose PoseOf(const std::string& state, float share) const;

 private:
  engine::Weak<engine::Animator> animator_;
  engine::Weak<engine::ui::CanvasGroup> group_;
};
