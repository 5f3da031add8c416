/*
 * Runs one step per frame, after the routines, that advances the registered animators and then the
 * players, each on scaled or unscaled time as it asks. The lists hold weak references: an entry
 * whose object is gone is skipped by the step and erased at the next removal from its list.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddFrameSystem(FrameStage::AfterRoutines, [this] { Step(); });
}

// The frame callback captures this object, so it must not outlive it.
AnimationSystem::~AnimationSystem() { engine_.RemoveFrameSystem(systemId_); }

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Weak<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimationSystem::Add(AnimationPlayer& player) { players_.emplace_back(&player); }

void AnimationSystem::Remove(AnimationPlayer& player) {
  std::erase_if(players_, [&](const Weak<AnimationPlayer>& p) { return !p || p.Get() == &player; });
}

void AnimationSystem::Step() {
  const TimeState& time = engine_.GetTime();
  // By index: a sampled callback may switch another player off or on.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i].Get())
      a->Advance(a->UsesUnscaledTime() ? time.unscaledDeltaTime : time.deltaTime);
  // The size is read on each pass, so a player added by a callback is advanced in this same frame.
  for (size_t i = 0; i < players_.size(); ++i)
    if (AnimationPlayer* p = players_[i].Get())
      p->Advance(p->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace engine
