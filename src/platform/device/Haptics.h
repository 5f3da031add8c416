#pragma once
// The device's haptic pulse. The desktop has no motor: pulses are only
// counted, per engine, so tests and tools can see that one was given.
#include <cstdint>

namespace engine {

enum class HapticStrength : int32_t { Light = 0, Medium = 1, Heavy = 2 };

class Haptics {
 public:
  static void Pulse(HapticStrength strength = HapticStrength::Medium);
  // Pulses given through the current engine so far.
  static int PulseCount();
};

}  // namespace engine
