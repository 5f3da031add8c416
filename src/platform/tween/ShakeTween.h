#pragma once
// A shake of a Vec3 (local position or scale): a path of random offsets about
// the value read at the start, turning back at every step, and ending on it.
#include <functional>
#include <vector>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenCore.h"

namespace engine {

class ShakeTween : public TweenCore {
 public:
  ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
             int vibrato, float randomnessDegrees, bool snapping, bool fadeOut);

  Vec3 StartValue() const { return start_; }
  // Offsets of the turning points, after the start; the last one is zero.
  const std::vector<Vec3>& Offsets() const { return offsets_; }

 protected:
  void Begin() override;
  void Apply(float eased) override;

 private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_;
  bool fadeOut_;
  Vec3 start_{0.0f};
  std::vector<Vec3> offsets_;
};

}  // namespace engine
