#pragma once
// Opacity and input settings for a whole subtree of UI elements. Groups
// combine down the hierarchy: opacities multiply, and an element is
// interactable (blocks raycasts) only if every group above it says so. A
// group with ignoreParentGroups starts the combination afresh.
//
// interactable false: controls below show as disabled and do not react.
// blocksRaycasts false: the pointer passes through the subtree to whatever
// is below it.
#include "platform/scene/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined state of the enabled groups on `object` and above it.
  static State Resolve(const GameObject& object);
  // Combines this group into the state inherited from above.
  State Apply(State inherited) const;
};

}  // namespace engine::ui
