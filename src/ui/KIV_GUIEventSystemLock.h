#pragma once
// Guards the interface against double presses: on the scene's UI event-system
// object, it switches the event system off for a moment (lockTimer seconds)
// after a button press, or until told otherwise. One instance serves the run;
// a second event-system object removes itself.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine::ui {
class EventSystem;
}

class KIV_GUIEventSystemLock : public engine::Component {
 public:
  static inline KIV_GUIEventSystemLock* instance = nullptr;

  float lockTimer = 0.2f;
  bool locked = false;

  void Awake() override;
  void OnDestroy() override;

  // Locked for lockTimer seconds of game time; a press while locked changes nothing.
  void LockForTime();
  void Unlock();
  // Locked until Unlock.
  void Lock();

  engine::ui::EventSystem* EventSystem() const { return es.Get(); }

 private:
  engine::Weak<engine::ui::EventSystem> es;
};
