#pragma once
// Position, rotation and scale of an object, local to its parent; world values
// are derived through the parent chain. The hierarchy itself is owned by
// GameObject; Transform is the spatial view of it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Vec2Int = glm::ivec2;
using Vec3Int = glm::ivec3;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* Parent() const;
  std::vector<Transform*> Children() const;
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // Moves the object under a new parent (nullptr: the scene's top level).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat r) { localRotation_ = glm::normalize(r); }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetPositionAndRotation(Vec3 world, Quat rotation);

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  GameObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

// A rotation that looks along `forward` with `up` as up (forward is +z).
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat Euler(float xDeg, float yDeg, float zDeg);
// Euler angles in degrees of a rotation built by Euler().
Vec3 EulerAngles(Quat q);

}  // namespace engine
