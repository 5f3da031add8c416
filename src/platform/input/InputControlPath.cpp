/*
 * Turns a binding path into a device and control by splitting off the device name between the
 * angle brackets and matching the rest against that device's controls; a part that isn't
 * recognised gives nullopt.
 */
#include "platform/input/InputControlPath.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

const char* InputControlPath::ControlType() const {
  return control == Control::Position ? "Vector2" : "Button";
}

std::optional<InputControlPath> InputControlPath::Parse(const std::string& path) {
  if (path.size() < 3 || path[0] != '<') return std::nullopt;
  size_t close = path.find('>');
  // The slash must follow the bracket directly: in "<Mouse>/leftButton" close is 6, the device is
  // the 5 characters from index 1 and the control starts at index 8.
  if (close == std::string::npos || close + 1 >= path.size() || path[close + 1] != '/')
    return std::nullopt;
  auto device = InputDeviceFromName(path.substr(1, close - 1));
  if (!device) return std::nullopt;
  std::string control = path.substr(close + 2);
  std::string lower = Lower(control);

  // Fields that don't apply keep their defaults, so the defaulted operator== treats two spellings
  // of one control as equal.
  InputControlPath out;
  out.device = *device;
  switch (*device) {
    case InputDevice::Mouse:
      if (lower == "position") {
        out.control = Control::Position;
      } else if (lower == "leftbutton" || lower == "rightbutton" || lower == "middlebutton") {
        out.control = Control::Button;
        out.button = lower == "leftbutton" ? 0 : lower == "rightbutton" ? 1 : 2;
      } else {
        return std::nullopt;
      }
      return out;
    case InputDevice::Touchscreen:
      if (lower == "position" || lower == "primarytouch/position") {
        out.control = Control::Position;
      } else if (lower == "press" || lower == "primarytouch/press") {
        out.control = Control::Button;
      } else {
        return std::nullopt;
      }
      return out;
    case InputDevice::Keyboard: {
      // KeyCodeFromName ignores case itself and rejects "None".
      auto key = KeyCodeFromName(control);
      if (!key) return std::nullopt;
      out.control = Control::Key;
      out.key = *key;
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace engine
