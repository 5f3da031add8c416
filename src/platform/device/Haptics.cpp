/*
 * A pulse is counted in the current engine's service, when there is one, and handed to the
 * process-wide motor, when one is set; neither needs the other.
 */
#include "platform/device/Haptics.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {

struct HapticsState {
  explicit HapticsState(Engine&) {}
  int pulses = 0;
};

Haptics::Motor motor = nullptr;

}  // namespace

void Haptics::Pulse(HapticStrength strength) {
  if (Engine::HasCurrent()) ++Engine::Current().Service<HapticsState>().pulses;
  if (motor) motor(strength);
}

void Haptics::SetMotor(Motor m) { motor = m; }

int Haptics::PulseCount() {
  return Engine::HasCurrent() ? Engine::Current().Service<HapticsState>().pulses : 0;
}

}  // namespace engine
