/*
 * Collects backend events in a queue and, once a frame, turns them into two views of the input: a
 * merged one that the game polls, and a per-device one that drives attached actions. The feeding
 * methods change only the queue and its counter; Step empties the queue through Apply, which
 * updates the merged view, then passes pointer and button values to SetPosition and SetButton.
 * Those drop unchanged values and hand the rest to Changed, which calls the actions. Calls to
 * actions can attach or detach others, so each loop over them walks a copy of the map.
 */
#include "platform/input/InputState.h"

#include "platform/core/Engine.h"
#include "platform/input/InputAction.h"

namespace engine {

namespace {
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
bool ValidButton(int button) { return button >= 0 && button < InputState::MOUSE_BUTTONS; }
// Any out-of-range key falls back to slot 0, that of None, which Apply never sets, so queries for
// it read false.
size_t KeyIndex(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kKeys ? i : 0;
}
}  // namespace

InputState::InputState(Engine& engine)
    : engine_(engine), keys_(kKeys, false), keysDown_(kKeys, false), keysUp_(kKeys, false) {
  systemId_ = engine_.AddFrameSystem(FrameStage::Input, [this] { Step(); });
}

InputState::~InputState() {
  engine_.RemoveFrameSystem(systemId_);
  // Moved out first, so an action that calls Detach from its callback cannot erase from the map
  // being walked.
  auto actions = std::move(actions_);
  for (auto& [action, serial] : actions) action->OnInputStateGone();
}

InputState::Event InputState::Pointer(EventKind kind, Vec2 position, bool touch) {
  Event e;
  e.kind = kind;
  e.position = position;
  e.touch = touch;
  return e;
}

void InputState::PointerDown(Vec2 p, bool touch) {
  Queue(Pointer(EventKind::PointerDown, p, touch));
}
void InputState::PointerMove(Vec2 p, bool touch) {
  Queue(Pointer(EventKind::PointerMove, p, touch));
}
void InputState::PointerUp(Vec2 p, bool touch) { Queue(Pointer(EventKind::PointerUp, p, touch)); }

void InputState::MouseButton(int button, bool down) {
  Event e;
  e.kind = EventKind::MouseButton;
  e.button = button;
  e.down = down;
  Queue(e);
}

void InputState::Key(KeyCode key, bool down) {
  Event e;
  e.kind = EventKind::Key;
  e.key = key;
  e.down = down;
  Queue(e);
}

void InputState::Text(const std::string& utf8) {
  Event e;
  e.kind = EventKind::Text;
  e.text = utf8;
  Queue(e);
}

bool InputState::MouseButtonHeld(int b) const { return ValidButton(b) && buttons_[b]; }
bool InputState::MouseButtonDown(int b) const { return ValidButton(b) && buttonsDown_[b]; }
bool InputState::MouseButtonUp(int b) const { return ValidButton(b) && buttonsUp_[b]; }
bool InputState::KeyHeld(KeyCode key) const { return keys_[KeyIndex(key)]; }
bool InputState::KeyDown(KeyCode key) const { return keysDown_[KeyIndex(key)]; }
bool InputState::KeyUp(KeyCode key) const { return keysUp_[KeyIndex(key)]; }

// Reads the per-device state, so mouse and touch stay apart here; keys have a single store shared
// with the polled queries.
Vec2 InputState::ControlValue(const InputControlPath& control) const {
  auto button = [](bool down) { return Vec2(down ? 1.0f : 0.0f, 0.0f); };
  switch (control.control) {
    case InputControlPath::Control::Position:
      return control.device == InputDevice::Touchscreen ? touchPosition_ : mousePosition_;
    case InputControlPath::Control::Button:
      if (control.device == InputDevice::Touchscreen) return button(touchPressed_);
      return button(ValidButton(control.button) && mouseButtons_[control.button]);
    case InputControlPath::Control::Key:
      return button(KeyHeld(control.key));
  }
  return Vec2(0.0f);
}

void InputState::Step() {
  // Events carry no time of their own; all those applied in one step share this timestamp.
  double now = engine_.GetTime().realtime;
  for (int b = 0; b < MOUSE_BUTTONS; ++b) buttonsDown_[b] = buttonsUp_[b] = false;
  std::fill(keysDown_.begin(), keysDown_.end(), false);
  std::fill(keysUp_.begin(), keysUp_.end(), false);
  text_.clear();

  auto snapshot = actions_;
  // The lookup comes before any use of the pointer, since an action in the copy may have been
  // detached by an earlier callback.
  auto stillAttached = [this](InputAction* a, long serial) {
    auto it = actions_.find(a);
    return it != actions_.end() && it->second == serial;
  };
  // Runs before the queue is applied, so these checks see the controls as the previous step left
  // them.
  for (auto& [action, serial] : snapshot)
    if (stillAttached(action, serial) && action->pendingInitialCheck_)
      action->RunInitialStateCheck(now);

  // Taken out whole, so an event fed from a callback waits for the next step instead of growing
  // the list being walked.
  auto events = std::move(pending_);
  pending_.clear();
  for (const Event& e : events) Apply(e, now);

  // Copied again so that actions attached by this frame's events also get their OnFrame.
  snapshot = actions_;
  for (auto& [action, serial] : snapshot)
    if (stillAttached(action, serial)) action->OnFrame(now);
}

void InputState::Apply(const Event& e, double time) {
  InputDevice device = e.touch ? InputDevice::Touchscreen : InputDevice::Mouse;
  switch (e.kind) {
    case EventKind::PointerDown:
    case EventKind::PointerMove:
    case EventKind::PointerUp:
      // The position first, so that a press or release reads where it happened.
      pointer_ = e.position;
      SetPosition(device, e.position, time);
      if (e.kind == EventKind::PointerMove) break;
      {
        bool down = e.kind == EventKind::PointerDown;
        // Flags mark changes only. A press and release queued in one frame leave both the down and
        // up flags set, with the button not held.
        if (buttons_[0] != down) {
          buttons_[0] = down;
          (down ? buttonsDown_ : buttonsUp_)[0] = true;
        }
        SetButton(device, 0, down, time);
      }
      break;
    case EventKind::MouseButton:
      if (!ValidButton(e.button)) break;
      if (buttons_[e.button] != e.down) {
        buttons_[e.button] = e.down;
        (e.down ? buttonsDown_ : buttonsUp_)[e.button] = true;
      }
      SetButton(InputDevice::Mouse, e.button, e.down, time);
      break;
    case EventKind::Key: {
      size_t i = KeyIndex(e.key);
      // Drops unknown keys and repeated downs of a held key.
      if (i == 0 || keys_[i] == e.down) break;
      keys_[i] = e.down;
      (e.down ? keysDown_ : keysUp_)[i] = true;
      InputControlPath path;
      path.device = InputDevice::Keyboard;
      path.control = InputControlPath::Control::Key;
      path.key = e.key;
      Changed(path, Vec2(e.down ? 1.0f : 0.0f, 0.0f), time);
      break;
    }
    case EventKind::Text:
      text_ += e.text;
      break;
  }
}

void InputState::SetPosition(InputDevice device, Vec2 position, double time) {
  Vec2& stored = device == InputDevice::Touchscreen ? touchPosition_ : mousePosition_;
  if (stored == position) return;
  // Stored before notifying, so a callback that asks ControlValue gets the new position.
  stored = position;
  InputControlPath path;
  path.device = device;
  path.control = InputControlPath::Control::Position;
  Changed(path, position, time);
}

void InputState::SetButton(InputDevice device, int button, bool down, double time) {
  // The index is not checked here: callers pass 0 or a button already validated.
  bool& stored = device == InputDevice::Touchscreen ? touchPressed_ : mouseButtons_[button];
  if (stored == down) return;
  stored = down;
  InputControlPath path;
  path.device = device;
  path.control = InputControlPath::Control::Button;
  path.button = device == InputDevice::Touchscreen ? 0 : button;
  Changed(path, Vec2(down ? 1.0f : 0.0f, 0.0f), time);
}

void InputState::Changed(const InputControlPath& control, Vec2 value, double time) {
  auto snapshot = actions_;
  for (auto& [action, serial] : snapshot) {
    auto it = actions_.find(action);
    if (it != actions_.end() && it->second == serial)
      action->OnControlChanged(control, value, time);
  }
}

// Attaching again replaces the serial, so a dispatch already under way skips the action.
void InputState::Attach(InputAction* action) { actions_[action] = nextSerial_++; }

void InputState::Detach(InputAction* action) { actions_.erase(action); }

}  // namespace engine
