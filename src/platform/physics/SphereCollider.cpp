/*
 * Intersects a ray with the sphere in world space. Raycast places and scales the sphere,
 * EnterSphere finds the entry distance, and the caller's hit is written only once every rejection
 * has passed.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// Entry distance of a ray into a sphere from outside, or a negative value.
float EnterSphere(const Ray& ray, Vec3 center, float radius) {
  Vec3 oc = ray.origin - center;
  float b = glm::dot(oc, ray.direction);
  float c = glm::dot(oc, oc) - radius * radius;
  if (c < 0) return -1;  // starts inside
  float disc = b * b - c;
  if (disc < 0) return -1;
  // The nearer root of t^2 + 2bt + c = 0, given a unit direction. Starting 5 before the centre
  // with radius 1: b = -5, c = 24, disc = 1, t = 4. A sphere behind the origin gives a negative
  // root.
  return -b - std::sqrt(disc);
}
}  // namespace

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  glm::mat4 toWorld = transform().LocalToWorldMatrix();
  glm::mat3 linear = glm::mat3(toWorld);
  float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
  float radius = std::abs(radius_) * scale;
  if (radius <= 0) return false;
  Vec3 center = Vec3(toWorld * Vec4(center_, 1));
  float t = EnterSphere(ray, center, radius);
  if (t < 0 || t > maxDistance) return false;
  hit.collider = const_cast<SphereCollider*>(this);
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = glm::normalize(hit.point - center);
  return true;
}

}  // namespace engine
