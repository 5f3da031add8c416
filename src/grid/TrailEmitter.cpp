/*
 * Emits particles by distance travelled rather than by time, spacing them evenly along the path
 * covered since the last frame.
 */
#include "grid/TrailEmitter.h"

#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

void TrailEmitter::Start() {
  particles = GetComponent<engine::ParticleSystem>();
  last = transform().Position();
}

void TrailEmitter::LateUpdate() {
  if (!particles) return;
  const engine::Vec3 now = transform().Position();
  carry += glm::distance(last, now) * particlesPerUnit;
  const int count = static_cast<int>(std::floor(carry));
  // The fraction is kept for the next frame: 2.6 emits 2 and leaves 0.6, so slow movement still
  // adds up to particles.
  carry -= static_cast<float>(count);
  // The system emits at its object: stand it at each point along the way.
  for (int i = 1; i <= count; ++i) {
    transform().SetPosition(glm::mix(last, now, static_cast<float>(i) / static_cast<float>(count)));
    particles->Emit(1);
  }
  transform().SetPosition(now);
  last = now;
}
