#pragma once
// How the tutorials' pointing hand pulses: down to SMALL and back up over TIME
// seconds each way, linearly, until the hint ends.
#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

struct HandPulse {
  static constexpr float SMALL = 0.8f;
  static constexpr float TIME = 0.4f;

  // The pulse, run by the tutorial that shows the hand; it stops by itself
  // once the hand is gone.
  static engine::Routine Run(engine::Weak<engine::GameObject> hand);
  // The end of a hint: the owner's routines (the pulse) stop, the hand's scale
  // jumps to where its tween was going, the background (if any) switches off
  // and the hand goes at the end of the frame. False, and nothing done, when
  // no hand is up.
  static bool End(engine::Component& owner, engine::Weak<engine::GameObject>& hand,
                  engine::GameObject* background);
};
