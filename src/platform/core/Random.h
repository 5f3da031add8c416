#pragma once
// The one shared pseudo-random source. Seed it for repeatable runs.
#include <cstdint>
#include <random>

#include "platform/scene/Transform.h"

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform in [0, 1].
  static float Value();
  // A point inside the unit sphere (uniform in volume).
  static Vec3 InsideUnitSphere();
  static std::mt19937& Generator();
};

}  // namespace engine
