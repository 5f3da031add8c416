#pragma once
// A half-line in world space: an origin and a unit direction.
#include "platform/scene/Transform.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // The direction is normalised; a zero direction keeps +z.
  Ray(Vec3 origin, Vec3 direction);
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
