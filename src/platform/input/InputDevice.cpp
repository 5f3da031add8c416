/*
 * Converts input devices to names and back; the lookup compares against InputDeviceName, so both
 * directions share one spelling.
 */
#include "platform/input/InputDevice.h"

#include <strings.h>

namespace engine {

const char* InputDeviceName(InputDevice device) {
  switch (device) {
    case InputDevice::Mouse:
      return "Mouse";
    case InputDevice::Touchscreen:
      return "Touchscreen";
    case InputDevice::Keyboard:
      return "Keyboard";
  }
  return "?";
}

std::optional<InputDevice> InputDeviceFromName(const std::string& name) {
  // A new device must be added to this list to be found by name.
  for (InputDevice d : {InputDevice::Mouse, InputDevice::Touchscreen, InputDevice::Keyboard})
    if (strcasecmp(name.c_str(), InputDeviceName(d)) == 0) return d;
  return std::nullopt;
}

}  // namespace engine
