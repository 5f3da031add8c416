#pragma once
// A binding path such as "<Mouse>/leftButton" resolved to a device control.
// Known controls: <Mouse>/leftButton, rightButton, middleButton, position;
// <Touchscreen>/press (also "Press", "primaryTouch/press"), position;
// <Keyboard>/<key name> (see KeyCode). Names are case-insensitive.
#include <optional>
#include <string>

#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"

namespace engine {

struct InputControlPath {
  enum class Control { Button, Position, Key };

  InputDevice device = InputDevice::Mouse;
  Control control = Control::Button;
  int button = 0;               // mouse button, when control is Button
  KeyCode key = KeyCode::None;  // when control is Key

  // "Button" or "Vector2".
  const char* ControlType() const;
  bool operator==(const InputControlPath&) const = default;

  // Nothing when the path names no known control.
  static std::optional<InputControlPath> Parse(const std::string& path);
};

}  // namespace engine
