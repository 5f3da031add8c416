#pragma once
// An input action of an action map: a button or a value, bound to controls,
// optionally with the tap interaction. It reports started, performed and
// canceled while it is enabled; a disabled action reports nothing, reads its
// default value and forgets a press in progress.
//
// Behaviour by kind:
// - Button: press → started and performed; release → canceled.
// - Button or value with "Tap": press → started; release within the tap time
//   → performed; held longer → canceled on the frame the time runs out (or at
//   the release, whichever is seen first).
// - Value: the first non-default value → started and performed; each change →
//   performed; back to the default → canceled.
// - PassThrough: every change → performed.
// Times are the engine's real (unscaled) time of the frame an event is applied.
// Do not destroy an action from inside its own callbacks.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/InputActionEvent.h"
#include "platform/input/InputActionPhase.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputControlPath.h"
#include "platform/scene/Transform.h"

namespace engine {

class InputActionMap;
class InputState;

enum class InputActionType { Value = 0, Button = 1, PassThrough = 2 };

class InputAction {
 public:
  struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double startTime = 0;     // when the interaction started
    double time = 0;          // of the event that caused this notification
    std::string interaction;  // "Tap", or empty

    double duration() const { return time - startTime; }
    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
    // The action's value when the notification was made. T is Vec2 or float;
    // asking for the wrong kind throws std::logic_error.
    template <class T>
    T ReadValue() const;
    bool ReadValueAsButton() const;

    Vec2 value{0.0f};  // float values are in x
    bool isVector = false;
  };

  InputAction(InputActionMap* map, std::string name, InputActionType type,
              std::string expectedControlType, std::string interactions, std::string processors,
              bool initialStateCheck, std::string id = {});
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  const std::string& interactions() const { return interactions_; }
  const std::string& processors() const { return processors_; }
  bool initialStateCheck() const { return initialStateCheck_; }
  InputActionMap* actionMap() const { return map_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  // Throws std::invalid_argument when the path names no known control.
  void AddBinding(const InputBinding& binding);

  // Enabling needs a current engine (its input state feeds the action).
  void Enable();
  void Disable();
  bool enabled() const { return enabled_; }
  InputActionPhase phase() const { return phase_; }

  // The tap interaction's time limit: its own "Tap(duration=..)" setting, else
  // the engine's default tap time.
  float TapTime() const;
  bool HasTapInteraction() const { return tap_; }

  // The current value (default while disabled). T is Vec2 or float.
  template <class T>
  T ReadValue() const;
  bool IsPressed() const;

  InputActionEvent<CallbackContext> started;
  InputActionEvent<CallbackContext> performed;
  InputActionEvent<CallbackContext> canceled;

 private:
  friend class InputState;
  struct BoundControl {
    InputControlPath control;
    int bindingIndex;
    Vec2 value{0.0f};
  };
  // Called by the input state.
  void OnControlChanged(const InputControlPath& control, Vec2 value, double time);
  void OnFrame(double time);
  void OnInputStateGone() {
    state_ = nullptr;
    enabled_ = false;
    phase_ = InputActionPhase::Disabled;
  }
  void RunInitialStateCheck(double time);
  // Runs a notification; false when the action was disabled by a callback.
  bool Fire(InputActionPhase phase, double time);

  bool BindingActive(const BoundControl& bound) const;
  Vec2 CombinedValue(bool& isPress) const;
  void Baseline();
  void Process(double time, bool wasPressed, Vec2 oldValue);
  bool ValueIsVector() const;

  InputActionMap* map_;
  std::string name_;
  std::string id_;
  InputActionType type_;
  std::string expectedControlType_;
  std::string interactions_;
  std::string processors_;
  bool initialStateCheck_;
  bool tap_ = false;
  std::optional<float> tapDuration_;
  std::vector<InputBinding> bindings_;
  std::vector<BoundControl> controls_;

  InputState* state_ = nullptr;
  bool enabled_ = false;
  bool pendingInitialCheck_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  double startTime_ = 0;
  Vec2 value_{0.0f};
  bool pressed_ = false;
  int lastChanged_ = -1;  // the control that moved a vector value last
};

template <>
Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const;
template <>
float InputAction::CallbackContext::ReadValue<float>() const;
template <>
Vec2 InputAction::ReadValue<Vec2>() const;
template <>
float InputAction::ReadValue<float>() const;

}  // namespace engine
