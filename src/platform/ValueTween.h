#pragma once
// A tween of one value through a getter and a setter: from the value read at
// its start to a fixed end. Quaternions are slerped along the shortest arc.
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/Transform.h"
#include "platform/TweenCore.h"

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
  }
  void Apply(float eased) override {
    if (setter_) setter_(Interpolate(eased));
  }

 private:
  T Interpolate(float e) const {
    if constexpr (std::is_same_v<T, Quat>) {
      if (e == 1) return end_;  // exactly, whatever the rounding
      return glm::normalize(glm::slerp(start_, end_, e));
    } else {
      if (e == 1) return end_;  // exactly, whatever the rounding
      return start_ + (end_ - start_) * e;
    }
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_;
  T end_;
};

}  // namespace engine
