/*
 * Derives world position, rotation and scale on demand by recursing up the parent chain. Nothing
 * is cached, so a change to a parent shows in its descendants at the next read. The world setters
 * convert their argument into the parent's space and store only local values. SetParent moves the
 * object through the scenes that hold the tree, then rewrites the local values if the world pose
 * is to stay.
 */
#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

Transform* Transform::Parent() const {
  return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

std::vector<Transform*> Transform::Children() const {
  std::vector<Transform*> out;
  for (auto& c : owner_.children_) out.push_back(&c->transform_);
  return out;
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return &owner_.children_[index]->transform_;
}

// Starts at the transform itself, so it counts as its own child; SetParent relies on this to
// refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == Parent()) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose is derived from the old parent, so it has to be read before the object is
  // detached.
  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();
  bool wasActive = owner_.ActiveInHierarchy();
  auto owned = owner_.scene_->Detach(owner_);
  Scene& target = parent ? parent->owner_.GetScene() : *owner_.scene_;
  target.AttachTo(std::move(owned), parent ? &parent->owner_ : nullptr);
  // Under an inactive parent the object stops; under an active one it wakes.
  if (owner_.live_ && wasActive != owner_.ActiveInHierarchy()) owner_.PropagateActivity();
  if (worldPositionStays) {
    SetPositionAndRotation(pos, rot);
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
    // LossyScale multiplies axis by axis, and this division undoes it: a world scale of 2 under a
    // parent scale of 4 becomes a local 0.5.
    localScale_ = scale / parentScale;
  }
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  // Translation times rotation times scale, written out: the rotation's
  // columns scaled, the position beside them (the same numbers as the three
  // products, without two of them; every figure's part asks for this).
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vec4(localPosition_, 1.0f);
  Transform* parent = Parent();
  return parent ? parent->LocalToWorldMatrix() * local : local;
}

Vec3 Transform::Position() const {
  Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  Transform* parent = Parent();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

// Leaves rotation out, so under a rotated parent with uneven scale the result only approximates
// the real stretch.
Vec3 Transform::LossyScale() const {
  Transform* parent = Parent();
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 world) {
  Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
  Transform* parent = Parent();
  // Rotation() multiplies the parent's rotation back in front, so its inverse is taken off here.
  // Normalising keeps rounding errors from building up.
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  // A direction too short to normalise gives the identity rotation.
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  // The operand order matters: +y crossed with +z gives +x, which matches Right() of an unrotated
  // transform.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);  // looking straight up or down
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
  Quat qx = glm::angleAxis(glm::radians(xDeg), Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(glm::radians(yDeg), Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(glm::radians(zDeg), Vec3(0, 0, 1));
  // The rightmost factor acts first. EulerAngles extracts in the matching YXZ order, so the two
  // must change together.
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerAngles(Quat q) {
  glm::mat4 m = glm::mat4_cast(q);
  float y, x, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  auto positive = [](float deg) {
    // fmod keeps the sign of its argument, so a negative angle is lifted by a full turn: -90
    // becomes 270.
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
  };
  return Vec3(positive(glm::degrees(x)), positive(glm::degrees(y)), positive(glm::degrees(z)));
}

}  // namespace engine
