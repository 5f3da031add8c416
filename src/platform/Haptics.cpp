/*
 * Counts pulse requests in a per-engine service; without a current engine a pulse is dropped and
 * the count reads 0.
 */
#include "platform/Haptics.h"

#include "platform/Engine.h"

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

int Haptics::PulseCount() { return Engine::HasCurrent() ? Engine::Current().Service<HapticsState>().pulses : 0; }

}  // namespace engine
