/*
 * Routes a component's switching and routines through its owner: the owning object leads to the
 * scene, whose wake and disable calls run the hooks, and on to the engine's routine scheduler.
 */
#include "platform/scene/Component.h"

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsActiveAndEnabled() const {
  return owner_ && awake_ && enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the object is live only the flag is stored; the later wake reads it.
  if (!owner_ || !owner_->live_ || destroyed_ || !owner_->ActiveInHierarchy()) return;
  if (enabled) {
    owner_->GetScene().WakeComponent(*this);
  } else {
    owner_->GetScene().DisableComponent(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  return owner_->GetScene().GetEngine().Routines().Start(std::move(routine), *this);
}

void Component::StopRoutine(RoutineId id) { owner_->GetScene().GetEngine().Routines().Stop(id); }

void Component::StopAllRoutines() { owner_->GetScene().GetEngine().Routines().StopAllOf(*this); }

namespace {
// `action` is taken by value so that the coroutine frame owns it after Invoke has returned.
Routine InvokeAfter(std::function<void()> action, float delaySeconds) {
  co_await WaitSeconds(delaySeconds);
  action();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> action, float delaySeconds) {
  return StartRoutine(InvokeAfter(std::move(action), delaySeconds));
}

}  // namespace engine
