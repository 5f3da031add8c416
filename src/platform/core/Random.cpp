/*
 * Draws from one generator shared by all callers, so an extra draw anywhere shifts the results
 * that follow it.
 */
#include "platform/core/Random.h"

#include <algorithm>

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator(0x7a9f0u);
  return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

namespace {

uint32_t Below(std::mt19937& generator, uint32_t span) {
  if (span <= 1) return 0;
  // Words at or above the largest multiple of span would favour the low results.
  const uint64_t range = uint64_t{1} << 32;
  // For span 10, 2^32 mod 10 is 6, so the limit is 4294967290 and the six words from there up are
  // drawn again.
  const uint64_t limit = range - range % span;
  while (true) {
    const uint64_t word = static_cast<uint32_t>(generator());
    if (word < limit) return static_cast<uint32_t>(word % span);
  }
}

float UnitClosed(std::mt19937& generator) {
  const uint32_t word = static_cast<uint32_t>(generator());
  return static_cast<float>(static_cast<double>(word) / static_cast<double>(0xFFFFFFFFu));
}

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits first: from INT_MIN to INT_MAX the span is 4294967295, too large for an
  // int.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + Below(Generator(), span));
}

float Random::Value() { return UnitClosed(Generator()); }

float Random::Range(float min, float max) {
  const float value = min + (max - min) * Value();
  return max >= min ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

Vec3 Random::InsideUnitSphere() {
  while (true) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the corners of the cube are redrawn; about 52 percent are kept.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
