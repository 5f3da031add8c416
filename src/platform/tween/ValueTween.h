#pragma once
// A tween of one value through a getter and a setter: from the value read at
// its start to a fixed end. Quaternions are slerped along the shortest arc.
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenCore.h"

namespace engine {

template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end) {}

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Begin() override {
    if (getter_) start_ = getter_();
    if constexpr (std::is_same_v<T, Quat>) {
      // The arc is fixed from here on: work out its angle once, not every frame.
      to_ = glm::dot(start_, end_) < 0 ? -end_ : end_;
      float cosAngle = std::min(1.0f, glm::dot(start_, to_));
      angle_ = std::acos(cosAngle);
      sinAngle_ = std::sin(angle_);
    }
  }
  void Apply(float eased) override {
    if (setter_) setter_(Interpolate(eased));
  }

 private:
  T Interpolate(float e) const {
    if constexpr (std::is_same_v<T, Quat>) {
      if (e == 1) return end_;  // exactly, whatever the rounding
      if (sinAngle_ < 1e-4f) return glm::normalize(start_ + (to_ - start_) * e);
      float a = std::sin((1 - e) * angle_) / sinAngle_;
      float b = std::sin(e * angle_) / sinAngle_;
      return start_ * a + to_ * b;  // unit length already: a true arc
    } else {
      if (e == 1) return end_;  // exactly, whatever the rounding
      return start_ + (end_ - start_) * e;
    }
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_;
  T end_;
  // Quaternions only: the end on the start's side of the sphere, and the arc.
  Quat to_{1, 0, 0, 0};
  float angle_ = 0;
  float sinAngle_ = 0;
};

}  // namespace engine
