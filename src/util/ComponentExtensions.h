#pragma once
// A delayed call run as a timed routine of a component: it dies with the
// component (or when its object is switched off) and follows the time scale.
#include <functional>

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

class ComponentExtensions {
 public:
  // Calls theDelegate once after `time` seconds of scaled game time.
  static engine::RoutineId Invoke(engine::Component& me, std::function<void()> theDelegate,
                                  float time);
  // The routine behind Invoke.
  static engine::Routine ExecuteAfterTime(std::function<void()> theDelegate, float delay);
};
