/*
 * Keeps components' hooks in step with the activity of the object tree: when an object's effective
 * state changes, or a component joins a live active object, the scene is told to run the hooks.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
  // Children go first, then our components.
  children_.clear();
  components_.clear();
}

// An out-of-range layer falls back to 0, not to the nearest bound: 40 gives 0, not 31.
void GameObject::SetLayer(int layer) { layer_ = (layer < 0 || layer > 31) ? 0 : layer; }

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent the effective state is false before and after, so no hooks run.
  if (live_ && wasActive != ActiveInHierarchy()) PropagateActivity();
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (auto* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (live_ && ActiveInHierarchy()) scene_->WakeComponent(c);
}

void GameObject::PropagateActivity() {
  bool active = ActiveInHierarchy();
  RoutineScheduler& routines = scene_->GetEngine().Routines();
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (active) {
      scene_->WakeComponent(c);
    } else {
      scene_->DisableComponent(c);
      // Deactivating the object stops its routines, whereas SetEnabled(false) does not.
      routines.StopAllOf(c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject& child = *children_[i];
    // A child that is itself switched off was inactive before and stays so; its subtree needs no
    // hooks.
    if (child.activeSelf_ && child.live_) child.PropagateActivity();
  }
}

}  // namespace engine
