#pragma once
// The input of one engine (Engine::Service<InputState>()): the events fed by
// the backend since the last frame, the pointer, button and key state, and
// the enabled input actions it drives. At the input stage of every frame it
// clears last frame's down/up flags, applies the queued events in order
// (telling enabled actions about every control that changed), then lets the
// actions run their timers. A frame system that reads input at the input
// stage should get this service before adding itself, so that it runs after
// the events of the frame are applied.
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputControlPath.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Transform.h"

namespace engine {

class Engine;
class InputAction;

class InputState {
 public:
  explicit InputState(Engine& engine);
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  static constexpr int MOUSE_BUTTONS = 3;
  static constexpr float DEFAULT_TAP_TIME = 0.2f;

  // Backend side: queued until the next input stage.
  void PointerDown(Vec2 screenPx, bool touch);
  void PointerMove(Vec2 screenPx, bool touch);
  void PointerUp(Vec2 screenPx, bool touch);
  void MouseButton(int button, bool down);
  void Key(KeyCode key, bool down);
  void Text(const std::string& utf8);
  int PendingEvents() const { return static_cast<int>(pending_.size()); }
  // Every event fed so far, counted: a renderer that leaves out frames at
  // rest draws again after any input.
  uint64_t EventsFed() const { return eventsFed_; }

  // Game side.
  Vec2 MousePosition() const { return pointer_; }
  bool MouseButtonHeld(int button) const;
  bool MouseButtonDown(int button) const;
  bool MouseButtonUp(int button) const;
  bool KeyHeld(KeyCode key) const;
  bool KeyDown(KeyCode key) const;
  bool KeyUp(KeyCode key) const;
  const std::string& TextThisFrame() const { return text_; }

  float DefaultTapTime() const { return tapTime_; }
  void SetDefaultTapTime(float seconds) { tapTime_ = seconds; }

  // The value a device control has now (0 or 1 in x for buttons).
  Vec2 ControlValue(const InputControlPath& control) const;

  // Runs the input stage; the engine calls it once a frame.
  void Step();

  // Actions register while enabled.
  void Attach(InputAction* action);
  void Detach(InputAction* action);

 private:
  enum class EventKind { PointerDown, PointerMove, PointerUp, MouseButton, Key, Text };
  struct Event {
    EventKind kind = EventKind::PointerMove;
    Vec2 position{0.0f};
    bool touch = false;
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
    std::string text;
  };
  static Event Pointer(EventKind kind, Vec2 position, bool touch);
  void Queue(const Event& event) {
    ++eventsFed_;
    pending_.push_back(event);
  }
  void Apply(const Event& event, double time);
  void SetPosition(InputDevice device, Vec2 position, double time);
  void SetButton(InputDevice device, int button, bool down, double time);
  void Changed(const InputControlPath& control, Vec2 value, double time);

  Engine& engine_;
  int systemId_ = 0;
  std::vector<Event> pending_;
  uint64_t eventsFed_ = 0;
  float tapTime_ = DEFAULT_TAP_TIME;

  // What the direct queries see (touch counts as the left mouse button).
  Vec2 pointer_{0.0f};
  bool buttons_[MOUSE_BUTTONS] = {};
  bool buttonsDown_[MOUSE_BUTTONS] = {};
  bool buttonsUp_[MOUSE_BUTTONS] = {};
  std::vector<bool> keys_, keysDown_, keysUp_;
  std::string text_;

  // Device controls as input actions see them.
  Vec2 mousePosition_{0.0f};
  bool mouseButtons_[MOUSE_BUTTONS] = {};
  Vec2 touchPosition_{0.0f};
  bool touchPressed_ = false;

  // Enabled actions, each with the serial of its attachment, so that one
  // detached and re-attached during a dispatch is not called twice.
  std::map<InputAction*, long> actions_;
  long nextSerial_ = 1;
};

}  // namespace engine
