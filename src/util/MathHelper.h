#pragma once
// Numeric helpers on floats, vectors and rotations. Angles are in radians for
// the circle operations and in degrees everywhere else.
#include <vector>

#include "platform/scene/Transform.h"

class MathHelper {
 public:
  // Degrees per radian and back, as single-precision factors.
  static constexpr float Rad2Deg = 57.29578f;
  static constexpr float Deg2Rad = 0.017453292f;

  // a ≈ b: |b − a| < max(1e-6 · max(|a|, |b|), 8 · ε), ε the smallest positive float.
  static bool Approximately(float a, float b);
  // 8 · ε, with ε the smallest normal float when the processor flushes denormals.
  static float Tolerance();

  static bool LessOrApproximately(float val1, float val2);
  static bool MoreOrApproximately(float val1, float val2);

  // Signed angle in degrees of the direction vec1 → vec2 against +x, in [−180, 180].
  static float AngleBetween(engine::Vec2 vec1, engine::Vec2 vec2);
  // As AngleBetween on x and y of vec2 − vec1; negative when vec2.z < vec1.z.
  static float AngleBetween3D(engine::Vec3 vec1, engine::Vec3 vec2);
  // Linear map of [from1, to1] onto [from2, to2], not clamped.
  static float Remap(float value, float from1, float to1, float from2, float to2);
  // Unit direction; the points must differ.
  static engine::Vec3 DirectionTo(engine::Vec3 from, engine::Vec3 target);
  static engine::Vec3 PerpendicularVector2D(engine::Vec3 vector, bool left);
  // `direction` turned by `angle` degrees about z.
  static engine::Vec3 RotateDirectionByAngle(engine::Vec3 direction, float angle);
  static engine::Quat LookAt2D(engine::Vec3 from, engine::Vec3 target);

  static float AngleOnCircle(engine::Vec2 circleCenter, engine::Vec2 pointOnCircle);
  static float AngleOnCircle3D(engine::Vec3 circleCenter, engine::Vec3 point);
  // One frame's step along a circle in the x–y plane; reads the frame time.
  static engine::Vec3 MoveInCircle(engine::Vec3 circleCenter, float radius, float angleOnCircle,
                                   float angularVelocity, bool clockWise);
  static engine::Vec3 MoveInCircleByAngle3D(engine::Vec3 circleCenter, float startAngle,
                                            float angle);
  static engine::Vec3 PointOnCircle(engine::Vec3 circleCenter, float angle);
  static engine::Vec3 PointOnCircle3D(engine::Vec3 circleCenter, float angle);
  // Unit vector in the x–z plane at the vector's heading plus `angle`.
  static engine::Vec3 RotateByAngle(engine::Vec3 vector, float angle);

  // Nearest transform strictly closer than maxDistance (first of equals), or nullptr.
  static engine::Transform* GetClosest(engine::Vec3 referencePoint,
                                       const std::vector<engine::Transform*>& objects,
                                       float maxDistance);
  // Nearest point (first of equals); (−∞, −∞, −∞) when there is none.
  static engine::Vec3 GetClosest(engine::Vec3 referencePoint,
                                 const std::vector<engine::Vec3>& objects);

  // Degrees into [0, 360).
  static float NormalizeAngle(float eulerAngle);
  // Clamps into [min, max] moved by whole turns next to the angle; never wraps it.
  static float ClampAngle(float angle, float min, float max);
  // Snaps the rotation about z to a multiple of anglePrecision degrees; drops x and y.
  static engine::Quat RoundRotation2D(engine::Quat rotation, float anglePrecision);
};
