#pragma once
// Base of the shapes that ray casts hit. A collider is given in its object's
// space: its transform's position, rotation and scale (through the parent
// chain) place it in the world.
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

namespace engine {

class Collider : public Component {
 public:
  // Intersects this shape alone (ignoring layers and enabled state). A ray
  // that starts inside the shape does not hit it. On a hit within
  // maxDistance, fills `hit` and returns true.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
};

}  // namespace engine
