/*
 * Turns raw control values into started, performed and canceled notifications. A change enters
 * through OnControlChanged, which stores it on the matching bound controls and calls Process;
 * Process folds the active controls into one value, compares it with the value and press state
 * before, and moves the phase through Fire. OnFrame adds the one transition that needs no event,
 * the tap running out of time. Enable must attach to the input state before anything can arrive,
 * and callbacks may disable the action, so code after a Fire checks its result before touching the
 * phase.
 */
#include "platform/input/InputAction.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputState.h"

namespace engine {

namespace {
// The tap limit compares against sums of frame steps; allow their rounding.
constexpr double kTimeSlack = 1e-6;
// Lower limit, inclusive, for counting a value as pressed: 0.5 is pressed, 0.49 is not. For
// vectors the length is compared.
constexpr float kPressPoint = 0.5f;

// Strips spaces and tabs only. A blank string comes back empty, so "  " counts as not set wherever
// callers test the trimmed text for emptiness.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }
}  // namespace

// Validates the settings and parses the interaction text into tap_ and tapDuration_. Anything
// unsupported throws, so no half-configured action can exist. The original strings are kept
// unchanged for the accessors.
InputAction::InputAction(InputActionMap* map, std::string name, InputActionType type,
                         std::string expectedControlType, std::string interactions,
                         std::string processors, bool initialStateCheck, std::string id)
    : map_(map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      interactions_(std::move(interactions)),
      processors_(std::move(processors)),
      initialStateCheck_(initialStateCheck) {
  if (name_.empty()) throw std::invalid_argument("an input action needs a name");
  const std::string& ect = expectedControlType_;
  // An empty type is accepted here; AddBinding and ValueIsVector then decide from the action type
  // and the bound controls.
  if (!ect.empty() && !Same(ect, "Button") && !Same(ect, "Vector2"))
    throw std::invalid_argument("action \"" + name_ + "\": unsupported expected control type \"" +
                                ect + "\" (Button or Vector2)");
  if (!Trim(processors_).empty())
    throw std::invalid_argument("action \"" + name_ + "\": processors are not supported (\"" +
                                processors_ + "\")");

  std::string text = Trim(interactions_);
  if (text.empty()) return;
  if (text.find(';') != std::string::npos)
    throw std::invalid_argument("action \"" + name_ + "\": only one interaction is supported (\"" +
                                text + "\")");
  std::string kind = text;
  std::string params;
  // For "Tap(duration=0.3)", 17 characters with the parenthesis at index 3, this gives kind "Tap"
  // and the 12 characters "duration=0.3" as params. A bare "Tap" leaves params empty.
  if (size_t open = text.find('('); open != std::string::npos) {
    if (text.back() != ')')
      throw std::invalid_argument("action \"" + name_ +
                                  "\": unbalanced parentheses in interaction \"" + text + "\"");
    kind = Trim(text.substr(0, open));
    params = text.substr(open + 1, text.size() - open - 2);
  }
  if (!Same(kind, "Tap"))
    throw std::invalid_argument("action \"" + name_ + "\": unknown interaction \"" + kind +
                                "\" (supported: Tap)");
  tap_ = true;
  size_t start = 0;
  // Splits at commas and skips empty items, so "Tap()" passes and leaves tapDuration_ unset, which
  // means the default time. Setting start one past the end finishes the loop after the last item.
  while (start < params.size()) {
    size_t end = params.find(',', start);
    if (end == std::string::npos) end = params.size();
    std::string item = Trim(params.substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    size_t eq = item.find('=');
    // Without '=' the whole item becomes the key and the value stays empty, which the number check
    // below rejects.
    std::string key = Trim(item.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : Trim(item.substr(eq + 1));
    char* stop = nullptr;
    double number = std::strtod(value.c_str(), &stop);
    // strtod accepts a leading number and stops at the rest, so "0.3s" is caught by the leftover
    // character. An empty value needs its own test because stop then already points at the
    // terminator.
    if (value.empty() || *stop != '\0')
      throw std::invalid_argument("action \"" + name_ + "\": interaction parameter \"" + item +
                                  "\" needs a number");
    if (Same(key, "duration")) {
      if (number <= 0)
        throw std::invalid_argument("action \"" + name_ +
                                    "\": tap duration must be positive, not " + value);
      tapDuration_ = static_cast<float>(number);
    } else if (!Same(key, "pressPoint")) {
      throw std::invalid_argument("action \"" + name_ + "\": unknown tap parameter \"" + key +
                                  "\"");
    }
  }
}

// A null state_ means the input state went away first (OnInputStateGone), so there is nothing left
// to detach from.
InputAction::~InputAction() {
  if (state_ && enabled_) state_->Detach(this);
}

// Makes every check before storing anything, so a rejected binding leaves the action as it was.
void InputAction::AddBinding(const InputBinding& binding) {
  std::string where = "action \"" + name_ + "\", binding \"" + binding.path + "\": ";
  if (binding.isComposite || binding.isPartOfComposite)
    throw std::invalid_argument(where + "composite bindings are not supported");
  if (!Trim(binding.interactions).empty())
    throw std::invalid_argument(
        where + "interactions on a binding are not supported; put them on the action");
  if (!Trim(binding.processors).empty())
    throw std::invalid_argument(where + "processors are not supported");
  auto control = InputControlPath::Parse(binding.path);
  if (!control) throw std::invalid_argument(where + "unknown control path");
  // A button action expects buttons even when the map does not say so.
  std::string expected = expectedControlType_.empty() && type_ == InputActionType::Button
                             ? std::string("Button")
                             : expectedControlType_;
  if (!expected.empty() && !Same(expected, control->ControlType()))
    throw std::invalid_argument(where + "the control gives a " + control->ControlType() +
                                " but the action expects a " + expected);
  InputBinding stored = binding;
  // Lets masks that look at the action name work on bindings added without one.
  if (stored.action.empty()) stored.action = name_;
  bindings_.push_back(stored);
  // The index leads from a control back to its binding, which BindingActive needs. It stays valid
  // because bindings are only ever appended.
  BoundControl bound{*control, static_cast<int>(bindings_.size()) - 1};
  // On an action that is already enabled, the new control starts from what it shows now instead of
  // zero.
  if (enabled_ && state_) bound.value = state_->ControlValue(bound.control);
  controls_.push_back(bound);
}

// state_ has to be set before Baseline, which reads the controls through it. Controls already held
// raise no notification here; with initialStateCheck_ set, RunInitialStateCheck reports them
// later.
void InputAction::Enable() {
  if (enabled_) return;
  state_ = &Engine::Current().Service<InputState>();
  state_->Attach(this);
  enabled_ = true;
  phase_ = InputActionPhase::Waiting;
  Baseline();
  pendingInitialCheck_ = initialStateCheck_;
}

// Ends a press in progress silently, without a canceled notification. Clearing the values and the
// phase keeps the old press from leaking into the next Enable.
void InputAction::Disable() {
  if (!enabled_) return;
  if (state_) state_->Detach(this);
  enabled_ = false;
  pendingInitialCheck_ = false;
  phase_ = InputActionPhase::Disabled;
  for (auto& c : controls_) c.value = Vec2(0.0f);
  value_ = Vec2(0.0f);
  pressed_ = false;
  lastChanged_ = -1;
}

void InputAction::Baseline() {
  // What the controls show now is the starting point: a button already held
  // when the action is enabled is not a new press.
  lastChanged_ = -1;
  for (size_t i = 0; i < controls_.size(); ++i) {
    controls_[i].value = state_->ControlValue(controls_[i].control);
    // With several controls away from zero, the last in binding order counts as the latest one
    // moved, because nothing tells which really was.
    if (controls_[i].value != Vec2(0.0f)) lastChanged_ = static_cast<int>(i);
  }
  value_ = CombinedValue(pressed_);
}

// Looks at the action's own setting, then the attached input state, then the current engine's. The
// constant serves when no engine exists, so the call works at any time.
float InputAction::TapTime() const {
  if (tapDuration_) return *tapDuration_;
  if (state_) return state_->DefaultTapTime();
  return Engine::HasCurrent() ? Engine::Current().Service<InputState>().DefaultTapTime()
                              : InputState::DEFAULT_TAP_TIME;
}

// Decides between Vec2 and float reading. An explicit control type wins, then a button action is
// scalar; otherwise one bound position control makes the whole action a vector.
bool InputAction::ValueIsVector() const {
  if (!expectedControlType_.empty()) return Same(expectedControlType_, "Vector2");
  if (type_ == InputActionType::Button) return false;
  return std::any_of(controls_.begin(), controls_.end(), [](const BoundControl& c) {
    return c.control.control == InputControlPath::Control::Position;
  });
}

// Evaluated at each combination rather than cached, so a new mask or device list counts from the
// next processed change without rebinding. An action outside an asset has no filter. A device list
// that is set but empty lets no control through.
bool InputAction::BindingActive(const BoundControl& bound) const {
  InputActionAsset* asset = map_ ? map_->asset() : nullptr;
  if (!asset) return true;
  if (asset->bindingMask() && !bindings_[bound.bindingIndex].Matches(*asset->bindingMask()))
    return false;
  if (auto& devices = asset->devices())
    return std::find(devices->begin(), devices->end(), bound.control.device) != devices->end();
  return true;
}

Vec2 InputAction::CombinedValue(bool& isPress) const {
  Vec2 value(0.0f);
  if (ValueIsVector()) {
    // The control moved last wins. If it is filtered out, the first active control away from zero
    // stands in, and with none the value is zero.
    if (lastChanged_ >= 0 && BindingActive(controls_[lastChanged_])) {
      value = controls_[lastChanged_].value;
    } else {
      for (auto& c : controls_)
        if (BindingActive(c) && c.value != Vec2(0.0f)) {
          value = c.value;
          break;
        }
    }
    isPress = glm::length(value) >= kPressPoint;
    return value;
  }
  // The largest value wins. With two buttons held at 1, releasing one still gives max(0, 1) = 1,
  // so the action stays pressed until both are up.
  for (auto& c : controls_)
    if (BindingActive(c)) value.x = std::max(value.x, c.value.x);
  isPress = value.x >= kPressPoint;
  return value;
}

// The same control may be bound more than once, so the loop updates each match instead of stopping
// at the first.
void InputAction::OnControlChanged(const InputControlPath& control, Vec2 value, double time) {
  if (!enabled_) return;
  bool touched = false;
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].control == control) {
      controls_[i].value = value;
      lastChanged_ = static_cast<int>(i);
      touched = true;
    }
  // The old press state and value go in as copies, because Process overwrites both members before
  // comparing.
  if (touched) Process(time, pressed_, value_);
}

void InputAction::RunInitialStateCheck(double time) {
  pendingInitialCheck_ = false;
  if (!enabled_) return;
  // Reads the controls afresh, since they may have changed after Enable. Passing false and zero
  // next makes a button held at 1 look like a new press.
  Baseline();
  // Judge the present state as a change from the default.
  Process(time, false, Vec2(0.0f));
}

// Sets the phase before invoking, so callbacks see the new one. When the result is false a
// callback has called Disable, and the caller must leave the phase at Disabled.
bool InputAction::Fire(InputActionPhase phase, double time) {
  phase_ = phase;
  CallbackContext context;
  context.action = this;
  context.phase = phase;
  context.startTime = startTime_;
  context.time = time;
  context.interaction = tap_ ? "Tap" : "";
  context.value = value_;
  context.isVector = ValueIsVector();
  switch (phase) {
    case InputActionPhase::Started:
      started.Invoke(context);
      break;
    case InputActionPhase::Performed:
      performed.Invoke(context);
      break;
    case InputActionPhase::Canceled:
      canceled.Invoke(context);
      break;
    default:
      break;
  }
  return enabled_;
}

// Recomputes the value and derives at most one edge, press or release, from the state before. The
// phase then decides whether that edge means anything.
void InputAction::Process(double time, bool wasPressed, Vec2 oldValue) {
  bool isPress = false;
  value_ = CombinedValue(isPress);
  pressed_ = isPress;
  bool pressedNow = !wasPressed && isPress;
  bool releasedNow = wasPressed && !isPress;

  if (tap_) {
    // Example with a limit of 0.2: pressed at 10.0 and released at 10.15 performs; released at
    // 10.3 cancels, unless OnFrame did so already. After that the phase is Waiting, so the late
    // release is ignored and the next press starts over.
    if (pressedNow && phase_ == InputActionPhase::Waiting) {
      startTime_ = time;
      Fire(InputActionPhase::Started, time);
    } else if (releasedNow && phase_ == InputActionPhase::Started) {
      bool inTime = time - startTime_ <= TapTime() + kTimeSlack;
      if (Fire(inTime ? InputActionPhase::Performed : InputActionPhase::Canceled, time))
        phase_ = InputActionPhase::Waiting;
    }
    // The tap replaces the behaviour of the action type altogether, so the switch below must not
    // run as well.
    return;
  }

  switch (type_) {
    case InputActionType::Button:
      if (pressedNow) {
        startTime_ = time;
        // Performed is skipped if the started callback disabled the action. Otherwise the phase
        // rests at Performed until the release.
        if (Fire(InputActionPhase::Started, time)) Fire(InputActionPhase::Performed, time);
      } else if (releasedNow && phase_ != InputActionPhase::Waiting) {
        if (Fire(InputActionPhase::Canceled, time)) phase_ = InputActionPhase::Waiting;
      }
      break;
    case InputActionType::Value:
      // Going 0, 0.4, 0.8, 0 gives started and performed, then performed, then canceled. Any value
      // but exact zero counts here; the press point plays no part.
      if (value_ == oldValue) break;
      if (value_ != Vec2(0.0f)) {
        if (phase_ == InputActionPhase::Waiting) {
          startTime_ = time;
          if (!Fire(InputActionPhase::Started, time)) break;
        }
        Fire(InputActionPhase::Performed, time);
      } else if (phase_ != InputActionPhase::Waiting) {
        if (Fire(InputActionPhase::Canceled, time)) phase_ = InputActionPhase::Waiting;
      }
      break;
    case InputActionType::PassThrough:
      // Returning to zero is a change like the others, so it performs and never cancels. The start
      // time moves along, which makes each duration 0.
      if (value_ != oldValue) {
        startTime_ = time;
        Fire(InputActionPhase::Performed, time);
      }
      break;
  }
}

void InputAction::OnFrame(double time) {
  if (!enabled_ || !tap_ || phase_ != InputActionPhase::Started) return;
  // Exact opposite of the release test in Process, so a press lasting just the limit still counts
  // as a tap.
  if (time - startTime_ > TapTime() + kTimeSlack) {
    if (Fire(InputActionPhase::Canceled, time)) phase_ = InputActionPhase::Waiting;
  }
}

bool InputAction::IsPressed() const { return enabled_ && pressed_; }

// The kind is checked before the enabled state, so reading the wrong type throws even while the
// action is disabled.
template <>
Vec2 InputAction::ReadValue<Vec2>() const {
  if (!ValueIsVector())
    throw std::logic_error("action \"" + name_ + "\" has button values; read it as a float");
  return enabled_ ? value_ : Vec2(0.0f);
}

template <>
float InputAction::ReadValue<float>() const {
  if (ValueIsVector())
    throw std::logic_error("action \"" + name_ + "\" has Vector2 values; read it as a Vec2");
  return enabled_ ? value_.x : 0.0f;
}

// Reads the snapshot taken by Fire, so the result holds even if the action has changed or been
// disabled since.
template <>
Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const {
  if (!isVector)
    throw std::logic_error("action \"" + (action ? action->name() : std::string()) +
                           "\" has button values; read it as a float");
  return value;
}

template <>
float InputAction::CallbackContext::ReadValue<float>() const {
  if (isVector)
    throw std::logic_error("action \"" + (action ? action->name() : std::string()) +
                           "\" has Vector2 values; read it as a Vec2");
  return value.x;
}

bool InputAction::CallbackContext::ReadValueAsButton() const {
  return isVector ? glm::length(value) >= kPressPoint : value.x >= kPressPoint;
}

}  // namespace engine
