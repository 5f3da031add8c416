/*
 * Folds the enabled groups above an element into one opacity and input state.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"

namespace engine::ui {

CanvasGroup::State CanvasGroup::Apply(State inherited) const {
  State s = ignoreParentGroups ? State{} : inherited;
  // Clamped before multiplying: an alpha of 3 under an inherited 0.5 stays 0.5.
  s.alpha *= std::clamp(alpha, 0.0f, 1.0f);
  s.interactable = s.interactable && interactable;
  s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
  return s;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
  // Collect from the object upwards, stopping at a group that ignores its parents.
  std::vector<const CanvasGroup*> groups;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      groups.push_back(g);
      // Other groups on this same object are still collected; only its ancestors are skipped.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  State s;
  // Runs from the outermost group inwards, so an ignoring group can discard what came before.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = (*it)->Apply(s);
  return s;
}

}  // namespace engine::ui
