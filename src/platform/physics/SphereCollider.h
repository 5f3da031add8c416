#pragma once
// A sphere with a centre and radius in its object's space. It stays a sphere
// under non-uniform scale: the radius grows by the largest scale component.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(Vec3 center, float radius) : center_(center), radius_(radius) {}

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
