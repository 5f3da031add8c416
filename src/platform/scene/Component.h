#pragma once
// A piece of behaviour attached to a GameObject. The engine calls its hooks in
// this order: InjectDependencies → Awake → OnEnable → Start (before its first
// frame) → Update/LateUpdate every frame → OnDisable → OnDestroy. OnEnable and
// OnDisable run again whenever the component or its object is switched.
#include <functional>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace engine {

class Container;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and awake.
  bool IsActiveAndEnabled() const;

  // Hooks. Exceptions that escape them are caught by the frame loop and logged.
  virtual void InjectDependencies(Container&) {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Runs the routine's first step now; later steps on later frames.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls `action` once after `delaySeconds` of scaled game time, unless this
  // component is destroyed or its object deactivated first.
  RoutineId Invoke(std::function<void()> action, float delaySeconds);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyed_ = false;
};

}  // namespace engine

#include "platform/scene/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
}  // namespace engine
