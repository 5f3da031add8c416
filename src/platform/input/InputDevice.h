#pragma once
// The devices input bindings refer to.
#include <optional>
#include <string>

namespace engine {

enum class InputDevice { Mouse = 0, Touchscreen = 1, Keyboard = 2 };

const char* InputDeviceName(InputDevice device);
// "Mouse", "Touchscreen", "Keyboard"; case-insensitive.
std::optional<InputDevice> InputDeviceFromName(const std::string& name);

}  // namespace engine
