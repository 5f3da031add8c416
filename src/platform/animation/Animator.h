#pragma once
// An animation controller on a model: named states, integer parameters that
// select them, and a playback speed (0 pauses). It runs headless: the engine
// advances every enabled animator once per frame on scaled time, and renderers
// pose the model from CurrentStateName() and ClipTime().
//
// The first state added is the default state; the controller returns to it,
// with its parameters at their defaults, whenever it is enabled.
#include <string>
#include <vector>

#include "platform/animation/AnimatorState.h"
#include "platform/scene/Component.h"

namespace engine {

class Animator : public Component {
 public:
  // Adds a state (its selecting parameter is declared with default 0 when new).
  // A name used twice replaces the earlier state.
  void AddState(AnimatorState state);
  void AddParameter(const std::string& name, int defaultValue = 0);
  const std::vector<AnimatorState>& States() const { return states_; }
  bool HasState(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Unknown parameter names are reported and ignored.
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  // True: advance on real time, unaffected by the time scale.
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  bool UsesUnscaledTime() const { return unscaledTime_; }

  // Jumps to a state, at a fraction of its length. Unknown names are reported
  // and change nothing.
  void Play(const std::string& stateName, float normalizedTime = 0);

  // Empty when the controller has no states.
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  // Seconds spent in the current state (scaled by the playback speed).
  float StateTime() const { return stateTime_; }
  // StateTime over the length: past 1 after a loop, as many loops as played.
  float NormalizedTime() const;
  // Where in its clip the current state is: wraps for a loop, holds at the end
  // for a one-shot.
  float ClipTime() const;
  // A one-shot state that has reached its end.
  bool IsStateFinished() const;

  // One frame of playback; the animation system calls it.
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    std::string name;
    int value = 0;
    int defaultValue = 0;
  };
  int FindState(const std::string& name) const;
  Parameter* FindParameter(const std::string& name);
  const Parameter* FindParameter(const std::string& name) const;
  void Enter(int index, float timeSeconds);
  void ApplyParameters();
  void Reset();

  std::vector<AnimatorState> states_;
  std::vector<Parameter> parameters_;
  int current_ = -1;
  float stateTime_ = 0;
  float speed_ = 1;
  bool unscaledTime_ = false;
  bool registered_ = false;
};

}  // namespace engine
