#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "platform/scene/GameObject.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // In the object's space the box is axis-aligned. The affine map keeps the
  // ray's parameter, so a local t is the world distance along the unit ray.
  glm::mat4 toWorld = transform().LocalToWorldMatrix();
  if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return false;  // flattened away
  glm::mat4 toLocal = glm::inverse(toWorld);
  Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1));
  Vec3 direction = Vec3(toLocal * Vec4(ray.direction, 0));
  Vec3 half = glm::abs(size_) * 0.5f;
  Vec3 lo = center_ - half, hi = center_ + half;

  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - origin[i]) / direction[i];
    float t2 = (hi[i] - origin[i]) / direction[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      side = direction[i] > 0 ? -1.0f : 1.0f;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  if (axis < 0 || tEnter < 0 || tEnter > maxDistance) return false;  // inside, behind or too far

  Vec3 localNormal(0.0f);
  localNormal[axis] = side;
  hit.collider = const_cast<BoxCollider*>(this);
  hit.distance = tEnter;
  hit.point = ray.GetPoint(tEnter);
  hit.normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
  return true;
}

}  // namespace engine
