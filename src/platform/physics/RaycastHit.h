#pragma once
// What a ray cast found: the collider, the world point and surface normal, and
// the distance along the ray.
#include "platform/scene/Transform.h"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;

  // The object that owns the collider (nullptr when nothing was hit).
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
