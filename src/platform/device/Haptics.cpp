#include "platform/device/Haptics.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {

struct HapticsState {
  explicit HapticsState(Engine&) {}
  int pulses = 0;
};

}  // namespace

void Haptics::Pulse(HapticStrength) {
  if (Engine::HasCurrent()) ++Engine::Current().Service<HapticsState>().pulses;
}

int Haptics::PulseCount() {
  return Engine::HasCurrent() ? Engine::Current().Service<HapticsState>().pulses : 0;
}

}  // namespace engine
