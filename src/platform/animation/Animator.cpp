/*
 * A state machine made of a current state index and the seconds spent in that state. Parameters,
 * Play and the end of a one-shot can each change the state, and all of them go through Enter.
 * Parameters are checked again after a state is added, a parameter is set, a reset and each
 * Advance. The position in the clip is worked out from the state time when asked for, so no
 * callbacks are involved. Enabling resets everything before registering for frame updates, while
 * disabling only unregisters and leaves the last state readable.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
const std::string kNoState;
}

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

Animator::Parameter* Animator::FindParameter(const std::string& name) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(const std::string& name) const {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::AddState(AnimatorState state) {
  if (state.length < 0) {
    Log::Warning("Animator on \"" + gameObject().Name() + "\": state \"" + state.name +
                 "\" has a negative length; using 0");
    state.length = 0;
  }
  // A new parameter starts at 0, so a state selected by 0 can be entered by the ApplyParameters
  // call below as soon as it is added.
  if (!state.parameter.empty() && !FindParameter(state.parameter)) AddParameter(state.parameter);
  int existing = FindState(state.name);
  if (existing >= 0) {
    // The index stays the same, so if this is the current state its elapsed time carries on
    // against the new length.
    states_[static_cast<size_t>(existing)] = std::move(state);
  } else {
    states_.push_back(std::move(state));
    // current_ is negative only while there are no states, so the one just added has index 0.
    if (current_ < 0) Enter(0, 0);
  }
  ApplyParameters();
}

void Animator::AddParameter(const std::string& name, int defaultValue) {
  if (Parameter* p = FindParameter(name)) {
    // Declaring a parameter again changes only its default; the live value stays until the next
    // Reset.
    p->defaultValue = defaultValue;
    return;
  }
  parameters_.push_back(Parameter{name, defaultValue, defaultValue});
}

bool Animator::HasState(const std::string& name) const { return FindState(name) >= 0; }
bool Animator::HasParameter(const std::string& name) const {
  return FindParameter(name) != nullptr;
}

void Animator::SetInteger(const std::string& name, int value) {
  Parameter* p = FindParameter(name);
  if (!p) {
    Log::Warning("Animator on \"" + gameObject().Name() + "\": no parameter \"" + name + "\"");
    return;
  }
  p->value = value;
  // Applied at once, so the current state is up to date when this returns, without waiting for a
  // frame.
  ApplyParameters();
}

int Animator::GetInteger(const std::string& name) const {
  const Parameter* p = FindParameter(name);
  return p ? p->value : 0;
}

void Animator::SetSpeed(float speed) {
  // A NaN or infinite speed would spread into the state time. Negative speeds are accepted and run
  // the state back to 0.
  if (!std::isfinite(speed)) {
    Log::Warning("Animator on \"" + gameObject().Name() + "\": playback speed must be finite");
    return;
  }
  speed_ = speed;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  int index = FindState(stateName);
  if (index < 0) {
    Log::Warning("Animator on \"" + gameObject().Name() + "\": no state \"" + stateName + "\"");
    return;
  }
  // A fraction of 0.5 in a 4 second state starts at 2 seconds. Parameters are not checked here,
  // but the next Advance does so, and a matching state then takes over unless this one's own
  // condition holds.
  Enter(index, normalizedTime * states_[static_cast<size_t>(index)].length);
}

const std::string& Animator::CurrentStateName() const {
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

float Animator::NormalizedTime() const {
  if (current_ < 0) return 0;
  float length = states_[static_cast<size_t>(current_)].length;
  return length > 0 ? stateTime_ / length : 1.0f;
}

float Animator::ClipTime() const {
  if (current_ < 0) return 0;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  if (s.length <= 0) return 0;
  // With a length of 1.5, a state time of 4 gives 1.
  if (s.loop) return std::fmod(stateTime_, s.length);
  return stateTime_ < s.length ? stateTime_ : s.length;
}

bool Animator::IsStateFinished() const {
  if (current_ < 0) return false;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  return !s.loop && stateTime_ >= s.length;
}

void Animator::Enter(int index, float timeSeconds) {
  current_ = index;
  // The comparison is false for NaN too, so that also starts at 0.
  stateTime_ = timeSeconds > 0 ? timeSeconds : 0;
}

// The first state whose parameter holds its value wins; the current state
// stays while its own condition still holds.
void Animator::ApplyParameters() {
  if (current_ >= 0) {
    const AnimatorState& s = states_[static_cast<size_t>(current_)];
    // A state without a parameter never keeps its place here, so it gives way to the first state
    // that matches.
    if (!s.parameter.empty() && GetInteger(s.parameter) == s.value) return;
  }
  for (size_t i = 0; i < states_.size(); ++i) {
    const AnimatorState& s = states_[i];
    if (s.parameter.empty() || static_cast<int>(i) == current_) continue;
    if (GetInteger(s.parameter) == s.value) {
      Enter(static_cast<int>(i), 0);
      return;
    }
  }
}

void Animator::Advance(float deltaSeconds) {
  if (current_ < 0) return;
  stateTime_ += deltaSeconds * speed_;
  if (stateTime_ < 0) stateTime_ = 0;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  if (!s.loop && !s.next.empty() && stateTime_ >= s.length) {
    int next = FindState(s.next);
    if (next >= 0) {
      // The overshoot is carried over so that chains keep time: a 1 second state at 1.2 enters the
      // next at 0.2. One such move is made per call.
      Enter(next, stateTime_ - s.length);
    } else {
      Log::Warning("Animator on \"" + gameObject().Name() + "\": state \"" + s.name +
                   "\" leads to unknown state \"" + s.next + "\"");
      // With no next name left, the state holds its end like any other one-shot.
      states_[static_cast<size_t>(current_)].next.clear();  // say it once
    }
  }
  // Parameters have the last word: a next state whose own condition does not hold can be replaced
  // within the same call.
  ApplyParameters();
}

void Animator::Reset() {
  // Values go back first, because ApplyParameters at the end may move from the first state to one
  // that the defaults select.
  for (auto& p : parameters_) p.value = p.defaultValue;
  current_ = -1;
  stateTime_ = 0;
  if (!states_.empty()) Enter(0, 0);
  ApplyParameters();
}

void Animator::OnEnable() {
  Reset();
  if (!registered_) {
    gameObject().GetScene().GetEngine().Service<AnimationSystem>().Add(*this);
    registered_ = true;
  }
}

void Animator::OnDisable() {
  if (registered_) {
    gameObject().GetScene().GetEngine().Service<AnimationSystem>().Remove(*this);
    registered_ = false;
  }
}

}  // namespace engine
