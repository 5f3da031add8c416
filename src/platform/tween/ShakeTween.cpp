#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"

namespace engine {

namespace {

Vec3 RandomDirection() {
  for (int i = 0; i < 8; ++i) {
    Vec3 v = Random::InsideUnitSphere();
    float len = glm::length(v);
    if (len > 1e-3f) return v / len;
  }
  return Vec3(1, 0, 0);
}

// `back` turned by a random angle of up to `degrees` about a random axis
// across it.
Vec3 TurnAway(Vec3 back, float degrees) {
  if (degrees <= 0) return back;
  Vec3 axis = glm::cross(back, RandomDirection());
  float len = glm::length(axis);
  if (len < 1e-4f) return back;
  float angle = glm::radians(Random::Range(-degrees, degrees));
  return glm::normalize(glm::angleAxis(angle, axis / len) * back);
}

}  // namespace

ShakeTween::ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       Vec3 strength, int vibrato, float randomnessDegrees, bool snapping,
                       bool fadeOut)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomnessDegrees, 0.0f, 180.0f)),
      snapping_(snapping),
      fadeOut_(fadeOut) {
  ease = Ease::Linear;
}

void ShakeTween::Begin() {
  if (getter_) start_ = getter_();
  // `vibrato` swings a second, at least out and back: every swing but the
  // last ends on a turning point, the last one back on the start.
  int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
  offsets_.clear();
  offsets_.reserve(static_cast<size_t>(swings));
  Vec3 direction = RandomDirection();
  for (int i = 0; i + 1 < swings; ++i) {
    if (i > 0) direction = TurnAway(-direction, randomness_);
    float amplitude =
        fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
    offsets_.push_back(direction * strength_ * amplitude);
  }
  offsets_.push_back(Vec3(0.0f));
}

void ShakeTween::Apply(float eased) {
  if (!setter_ || offsets_.empty()) return;
  if (eased >= 1) {
    setter_(start_);  // exactly back, snapped or not
    return;
  }
  Vec3 offset(0.0f);
  if (eased > 0) {
    // The path runs from the start through each offset in turn.
    float along = eased * static_cast<float>(offsets_.size());
    size_t segment = std::min(static_cast<size_t>(along), offsets_.size() - 1);
    float f = along - static_cast<float>(segment);
    Vec3 from = segment == 0 ? Vec3(0.0f) : offsets_[segment - 1];
    offset = from + (offsets_[segment] - from) * f;
  }
  Vec3 value = start_ + offset;
  if (snapping_) value = glm::round(value);
  setter_(value);
}

}  // namespace engine
