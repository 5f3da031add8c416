/*
 * Tests a ray against a capsule in world space, as a cylinder side plus a sphere at each end, and
 * keeps the nearest entry. The object's scale is folded into one radius and one half-length, so
 * uneven scale never makes the cross-section oval. Ray directions must have unit length, since
 * EnterSphere leaves out the quadratic's leading factor.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// The result is negative on a miss or when the entry lies behind the origin. Aimed at the center
// from 5 away with radius 1, b is -5, c is 24, disc is 1 and the result is 4.
float EnterSphere(const Ray& ray, Vec3 center, float radius) {
  Vec3 oc = ray.origin - center;
  float b = glm::dot(oc, ray.direction);
  float c = glm::dot(oc, oc) - radius * radius;
  float disc = b * b - c;
  if (disc < 0) return -1;
  return -b - std::sqrt(disc);
}

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A zero-length segment, as when half is 0, is treated as the point a.
  float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * s));
}
}  // namespace

CapsuleCollider::CapsuleCollider(Vec3 center, float radius, float height, int direction)
    : center_(center), radius_(radius), height_(height) {
  SetDirection(direction);
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2)
    throw std::out_of_range("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " +
                            std::to_string(axis));
  direction_ = axis;
}

bool CapsuleCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  glm::mat4 toWorld = transform().LocalToWorldMatrix();
  glm::mat3 linear = glm::mat3(toWorld);
  Vec3 axisWorld = linear[direction_];
  float axialScale = glm::length(axisWorld);
  float radialScale = 0;
  for (int i = 0; i < 3; ++i)
    if (i != direction_) radialScale = std::max(radialScale, glm::length(linear[i]));
  float radius = std::abs(radius_) * radialScale;
  if (radius <= 0) return false;
  Vec3 u = axialScale > 0 ? axisWorld / axialScale : Vec3(0, 1, 0);
  // The height includes both caps: height 2 and radius 0.5 at scale 1 give 0.5. A height below the
  // diameter gives 0, a plain sphere.
  float half = std::max(0.0f, std::abs(height_) * axialScale * 0.5f - radius);
  Vec3 center = Vec3(toWorld * Vec4(center_, 1));
  Vec3 a = center - u * half, b = center + u * half;
  if (DistanceToSegment(ray.origin, a, b) < radius) return false;  // starts inside

  // The ray enters the capsule where it first enters its side or a cap sphere.
  float best = std::numeric_limits<float>::infinity();
  Vec3 normal(0.0f);
  Vec3 oa = ray.origin - a;
  Vec3 dPerp = ray.direction - u * glm::dot(ray.direction, u);
  Vec3 oPerp = oa - u * glm::dot(oa, u);
  float qa = glm::dot(dPerp, dPerp);
  // A ray along the axis can't cross the side, and would divide by zero below.
  if (qa > 1e-12f && half > 0) {
    float qb = glm::dot(dPerp, oPerp);
    float qc = glm::dot(oPerp, oPerp) - radius * radius;
    float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      Vec3 rel = oa + ray.direction * t;
      float y = glm::dot(rel, u);
      // y is measured from a, so the side spans 0 to 2 * half; beyond that the caps decide.
      if (t >= 0 && y >= 0 && y <= 2 * half) {
        best = t;
        normal = glm::normalize(rel - u * y);
      }
    }
  }
  for (Vec3 end : {a, b}) {
    float t = EnterSphere(ray, end, radius);
    if (t >= 0 && t < best) {
      best = t;
      normal = glm::normalize(ray.GetPoint(t) - end);
    }
  }
  if (std::isinf(best) || best > maxDistance) return false;
  hit.collider = const_cast<CapsuleCollider*>(this);
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.normal = normal;
  return true;
}

}  // namespace engine
