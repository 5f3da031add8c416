#pragma once
// A capsule in its object's space: a centre, a radius, a total height (caps
// included) and the local axis it stands along (0 = x, 1 = y, 2 = z). Under
// scale the height follows the axis' scale and the radius the larger of the
// other two; a height below twice the radius makes a sphere.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  // Throws std::out_of_range for an axis other than 0, 1, 2.
  CapsuleCollider(Vec3 center, float radius, float height, int direction = 1);

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  float Height() const { return height_; }
  void SetHeight(float height) { height_ = height; }
  int Direction() const { return direction_; }
  // Throws std::out_of_range for an axis other than 0, 1, 2.
  void SetDirection(int axis);

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
