/*
 * Normalises the direction, so distances along a ray are world units.
 */
#include "platform/physics/Ray.h"

namespace engine {

Ray::Ray(Vec3 o, Vec3 d) : origin(o) {
  float length = glm::length(d);
  direction = length > 0 ? d / length : Vec3(0, 0, 1);
}

}  // namespace engine
