#pragma once
// The one shared pseudo-random source. Seed it for repeatable runs.
//
// The draws are our own arithmetic on the 32-bit words of std::mt19937 (whose
// sequence the C++ standard fixes), never a standard distribution: those differ
// between standard libraries, and a seed must play the same game on the desktop
// and in the browser.
//   Range(int):   span = max - min; a word w is kept when w < 2^32 - (2^32 mod span)
//                 (otherwise the next word is drawn), and the result is min + w mod span.
//   Value():      w / (2^32 - 1), in double, rounded to float: both 0 and 1 occur.
//   Range(float): min + (max - min) * Value(), kept within [min, max].
#include <cstdint>
#include <random>

#include "platform/scene/Transform.h"

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform in [min, max) without modulo bias; returns min when max <= min.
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
