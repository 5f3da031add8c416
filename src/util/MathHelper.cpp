/*
 * Computes comparisons, angles, circle points and nearest picks from its arguments, with no state
 * beyond a cached tolerance; MoveInCircle also reads the frame time. Approximately underlies the
 * two tolerant orderings. Headings come from acos with a sign added, or from atan2. ClampAngle
 * relies on FloorToInt32 for its turn count, and RoundRotation2D on NormalizeAngle for a
 * non-negative angle.
 */
#include "util/MathHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/time/Time.h"

namespace {

// floor(value) as a 32-bit integer; values that cannot be one are the caller's error.
int32_t FloorToInt32(float value, const char* where) {
  // Double holds both 32-bit limits exactly; as a float, 2147483647 would round up to 2147483648
  // and let that value through.
  double f = std::floor(static_cast<double>(value));
  // Written as a negated range test so that NaN, which fails both comparisons, throws as well.
  if (!(f >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        f <= static_cast<double>(std::numeric_limits<int32_t>::max())))
    throw std::out_of_range(std::string(where) + ": " + std::to_string(value) +
                            " does not fit a 32-bit integer");
  return static_cast<int32_t>(f);
}

}  // namespace

float MathHelper::Tolerance() {
  // Worked out on the first call and kept, so the processor's denormal mode at that moment decides
  // the value. The volatile read makes the addition happen at run time, where flushing shows.
  static const float tolerance = [] {
    volatile float smallest = std::numeric_limits<float>::denorm_min();
    // With flush-to-zero a denormal result reads as 0: then the smallest normal counts.
    float probe = smallest + 0.0f;
    return 8.0f * (probe == 0.0f ? std::numeric_limits<float>::min()
                                 : std::numeric_limits<float>::denorm_min());
  }();
  return tolerance;
}

bool MathHelper::Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Tolerance());
}

bool MathHelper::LessOrApproximately(float val1, float val2) {
  return Approximately(val1, val2) || val1 < val2;
}

bool MathHelper::MoreOrApproximately(float val1, float val2) {
  return Approximately(val1, val2) || val1 > val2;
}

float MathHelper::AngleBetween(engine::Vec2 vec1, engine::Vec2 vec2) {
  engine::Vec2 d = vec2 - vec1;
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  // acos yields 0 to 180, so the sign is added afterwards from y: (0, 0) to (0, -1) gives 90, then
  // -90. The clamp keeps a ratio rounded just past 1 from becoming NaN, and nearly coincident
  // points give 0 instead of a division by zero.
  float unsignedAngle =
      length < 1e-15f ? 0.0f : std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * Rad2Deg;
  return vec2.y < vec1.y ? -unsignedAngle : unsignedAngle;
}

float MathHelper::AngleBetween3D(engine::Vec3 vec1, engine::Vec3 vec2) {
  engine::Vec3 d = vec2 - vec1;
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  float unsignedAngle =
      length < 1e-15f ? 0.0f : std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * Rad2Deg;
  return vec2.z < vec1.z ? -unsignedAngle : unsignedAngle;
}

float MathHelper::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

engine::Vec3 MathHelper::DirectionTo(engine::Vec3 from, engine::Vec3 target) {
  engine::Vec3 d = target - from;
  return d / glm::length(d);
}

engine::Vec3 MathHelper::PerpendicularVector2D(engine::Vec3 vector, bool left) {
  return left ? engine::Vec3(vector.y, -vector.x, 0.0f) : engine::Vec3(-vector.y, vector.x, 0.0f);
}

engine::Vec3 MathHelper::RotateDirectionByAngle(engine::Vec3 direction, float angle) {
  return engine::Euler(0.0f, 0.0f, angle) * direction;
}

// Turns the local -y axis towards the target: for a target straight below, atan2 gives 90 degrees
// and the result is 0.
engine::Quat MathHelper::LookAt2D(engine::Vec3 from, engine::Vec3 target) {
  float degrees = std::atan2(from.y - target.y, from.x - target.x) * Rad2Deg - 90.0f;
  return engine::Euler(0.0f, 0.0f, degrees);
}

float MathHelper::AngleOnCircle(engine::Vec2 circleCenter, engine::Vec2 pointOnCircle) {
  return std::atan2(pointOnCircle.y - circleCenter.y, pointOnCircle.x - circleCenter.x);
}

float MathHelper::AngleOnCircle3D(engine::Vec3 circleCenter, engine::Vec3 point) {
  return std::atan2(point.z - circleCenter.z, point.x - circleCenter.x);
}

// angularVelocity is in radians per second. Only the position is returned, so the caller must
// advance angleOnCircle itself between frames, or read it back with AngleOnCircle. From angle 0 at
// velocity 2, a clockwise frame of 0.1 s lands at -0.2 radians.
engine::Vec3 MathHelper::MoveInCircle(engine::Vec3 circleCenter, float radius, float angleOnCircle,
                                      float angularVelocity, bool clockWise) {
  float sign = clockWise ? -1.0f : 1.0f;
  float theta = angleOnCircle + sign * angularVelocity * engine::Time::DeltaTime();
  return engine::Vec3(circleCenter.x + radius * std::cos(theta),
                      circleCenter.y + radius * std::sin(theta), 0.0f);
}

// The result lies one unit from the centre in the x–z plane, with y set to 0 whatever the centre's
// height.
engine::Vec3 MathHelper::MoveInCircleByAngle3D(engine::Vec3 circleCenter, float startAngle,
                                               float angle) {
  float theta = startAngle + angle;
  return engine::Vec3(circleCenter.x + std::cos(theta), 0.0f, circleCenter.z + std::sin(theta));
}

// Also a radius of one unit, here in the x–y plane with z set to 0.
engine::Vec3 MathHelper::PointOnCircle(engine::Vec3 circleCenter, float angle) {
  return engine::Vec3(circleCenter.x + std::cos(angle), circleCenter.y + std::sin(angle), 0.0f);
}

engine::Vec3 MathHelper::PointOnCircle3D(engine::Vec3 circleCenter, float angle) {
  return engine::Vec3(circleCenter.x + std::cos(angle), 0.0f, circleCenter.z + std::sin(angle));
}

// The vector's length and y are dropped. A zero vector has heading 0, so the result then points
// along `angle` alone.
engine::Vec3 MathHelper::RotateByAngle(engine::Vec3 vector, float angle) {
  float theta = std::atan2(vector.z, vector.x) + angle;
  return engine::Vec3(std::cos(theta), 0.0f, std::sin(theta));
}

engine::Transform* MathHelper::GetClosest(engine::Vec3 referencePoint,
                                          const std::vector<engine::Transform*>& objects,
                                          float maxDistance) {
  engine::Transform* closest = nullptr;
  // Starting from the limit lets one strict comparison serve both as range check and as search for
  // the minimum.
  float best = maxDistance;
  for (engine::Transform* t : objects) {
    if (!t) continue;
    float distance = glm::distance(t->Position(), referencePoint);
    if (distance < best) {
      best = distance;
      closest = t;
    }
  }
  return closest;
}

engine::Vec3 MathHelper::GetClosest(engine::Vec3 referencePoint,
                                    const std::vector<engine::Vec3>& objects) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  engine::Vec3 closest(-inf, -inf, -inf);
  float best = inf;
  for (const engine::Vec3& p : objects) {
    float distance = glm::distance(p, referencePoint);
    if (distance < best) {
      best = distance;
      closest = p;
    }
  }
  return closest;
}

float MathHelper::NormalizeAngle(float eulerAngle) {
  // fmod keeps the sign of its input, hence the added turn: -90 stays -90 and becomes 270, while
  // 725 becomes 5.
  float r = std::fmod(eulerAngle, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder plus 360 rounds to 360 itself: that is a whole turn.
  return r >= 360.0f ? 0.0f : r;
}

// Expects min <= max. The turn count changes at the point opposite the middle of the range, so an
// angle outside goes to the nearer limit. With -30..30, centre is -180: 300 gives one turn, a
// range of 330..390 and the result 330, while 170 gives no turn and the result 30.
float MathHelper::ClampAngle(float angle, float min, float max) {
  float centre = (min + max) * 0.5f - 180.0f;
  // Throws std::out_of_range when the angle is NaN or its turn count exceeds 32 bits.
  float turns = 360.0f * static_cast<float>(FloorToInt32((angle - centre) / 360.0f, "ClampAngle"));
  if (angle < min + turns) return min + turns;
  if (angle > max + turns) return max + turns;
  return angle;
}

engine::Quat MathHelper::RoundRotation2D(engine::Quat rotation, float anglePrecision) {
  // The negated test rejects NaN along with zero and negative steps.
  if (!(anglePrecision > 0.0f))
    throw std::invalid_argument("RoundRotation2D: anglePrecision must be positive, got " +
                                std::to_string(anglePrecision));
  float z = NormalizeAngle(engine::EulerAngles(rotation).z);
  float lo = std::floor(z / anglePrecision) * anglePrecision;
  float hi = std::ceil(z / anglePrecision) * anglePrecision;
  // A tie goes up, since lo must be strictly nearer: with a step of 90, 100 snaps to 90 but 45
  // snaps to 90 too. hi can reach 360, which is the same rotation as 0.
  float chosen = std::fabs(lo - z) < std::fabs(hi - z) ? lo : hi;
  return engine::Euler(0.0f, 0.0f, chosen);
}
