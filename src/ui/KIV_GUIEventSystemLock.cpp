/*
 * Switches input off and on through a weak reference found in Awake, so once the event system is
 * gone the calls only set the flag. LockForTime hands its release to a delayed Unlock.
 */
#include "ui/KIV_GUIEventSystemLock.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"

void KIV_GUIEventSystemLock::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    gameObject().GetScene().Destroy(&gameObject());
  }
  es = GetComponent<engine::ui::EventSystem>();
}

// The next scene's event system takes over when this one goes with its scene.
void KIV_GUIEventSystemLock::OnDestroy() {
  // A duplicate destroyed by Awake must leave the pointer to the first instance alone.
  if (instance == this) instance = nullptr;
}

void KIV_GUIEventSystemLock::Lock() {
  locked = true;
  if (auto* system = es.Get()) system->SetEnabled(false);
}

void KIV_GUIEventSystemLock::Unlock() {
  locked = false;
  if (auto* system = es.Get()) system->SetEnabled(true);
}

void KIV_GUIEventSystemLock::LockForTime() {
  if (locked) return;
  locked = true;
  if (auto* system = es.Get()) system->SetEnabled(false);
  Invoke([this] { Unlock(); }, lockTimer);
}
