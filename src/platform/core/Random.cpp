#include "platform/core/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator(0x7a9f0u);
  return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Generator());
}

float Random::Value() {
  // Closed range: both 0 and 1 can come out.
  return static_cast<float>(static_cast<double>(Generator()()) / static_cast<double>(0xFFFFFFFFu));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
  while (true) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
