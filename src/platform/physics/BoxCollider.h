#pragma once
// A box with a centre and full size in its object's space. Rotation and
// (non-uniform) scale of the object turn and stretch it exactly.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(Vec3 center, Vec3 size) : center_(center), size_(size) {}

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size) { size_ = size; }

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace engine
