#pragma once
// The device's haptic pulse. Pulses are counted, per engine, so tests and
// tools can see that one was given; a backend with a motor (the browser's
// navigator.vibrate) sets it, and the desktop has none.
#include <cstdint>

namespace engine {

enum class HapticStrength : int32_t { Light = 0, Medium = 1, Heavy = 2 };

class Haptics {
 public:
  static void Pulse(HapticStrength strength = HapticStrength::Medium);
  // Pulses given through the current engine so far.
  static int PulseCount();
  // The device's motor, process-wide; null: none.
  using Motor = void (*)(HapticStrength strength);
  static void SetMotor(Motor motor);
};

}  // namespace engine
