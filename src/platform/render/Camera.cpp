/*
 * Converts between world space, the camera's frame and screen pixels, and finds the main camera.
 * The matrices serve drawing; the point and ray conversions skip them and work in the camera's own
 * frame, z forward. Screen size and transform are read at each call, so a pixel maps back to its
 * world point only while these and the lens settings stay the same.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

namespace engine {

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  Camera* found = nullptr;
  Engine::Current().Scenes().ForEachScene([&found](Scene& scene) {
    // Returning below ends only one scene's visit, so later scenes are skipped here to keep the
    // first match.
    if (found) return;
    for (Camera* camera : scene.FindObjectsOfType<Camera>())
      if (camera->IsActiveAndEnabled() && camera->gameObject().Tag() == MAIN_CAMERA_TAG) {
        found = camera;
        return;
      }
  });
  return found;
}

int Camera::PixelWidth() const { return Engine::Current().Screen().width; }

int Camera::PixelHeight() const { return Engine::Current().Screen().height; }

float Camera::Aspect() const {
  int h = PixelHeight();
  // A screen without height counts as square, which avoids dividing by zero.
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // World → the camera's frame (rigid: scale is not part of a camera).
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  glm::mat4 flipZ = glm::scale(glm::mat4(1), Vec3(1, 1, -1));
  // The flip applies last, to camera-frame coordinates: a point 5 in front has z = 5 there and -5
  // in eye space.
  return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  float aspect = Aspect();
  if (orthographic_) {
    float h = orthographicSize_;
    float w = h * aspect;
    return glm::ortho(-w, w, -h, h, near_, far_);
  }
  return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

Vec2 Camera::ToNdc(Vec2 screen) const {
  float w = static_cast<float>(PixelWidth());
  float h = static_cast<float>(PixelHeight());
  // On a screen 800 wide, x = 0 gives -1, 400 gives 0 and 800 gives 1. A zero size maps to the
  // middle.
  return Vec2(w > 0 ? screen.x / w * 2 - 1 : 0, h > 0 ? screen.y / h * 2 - 1 : 0);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());  // x right, y up, z forward
  float aspect = Aspect();
  Vec2 ndc;
  if (orthographic_) {
    ndc = Vec2(local.x / (orthographicSize_ * aspect), local.y / orthographicSize_);
  } else {
    float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // A point on the camera plane has no projection; keep it finite.
    float z = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
    // Behind the camera z is negative, which mirrors x and y through the screen's centre; callers
    // tell such points by the returned z.
    ndc = Vec2(local.x / (z * tanHalf * aspect), local.y / (z * tanHalf));
  }
  return Vec3((ndc.x + 1) * 0.5f * static_cast<float>(PixelWidth()),
              (ndc.y + 1) * 0.5f * static_cast<float>(PixelHeight()), local.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& t = transform();
  Vec2 ndc = ToNdc(Vec2(screen));
  float aspect = Aspect();
  Vec3 local;
  if (orthographic_) {
    local = Vec3(ndc.x * orthographicSize_ * aspect, ndc.y * orthographicSize_, screen.z);
  } else {
    float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // The offsets are those at depth 1, so they grow with screen.z; at depth 0 every pixel lands
    // on the camera's position.
    local = Vec3(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1) * screen.z;
  }
  return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2(screen)); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Transform& t = transform();
  Vec2 ndc = ToNdc(screen);
  float aspect = Aspect();
  Quat rotation = t.Rotation();
  if (orthographic_) {
    Vec3 local(ndc.x * orthographicSize_ * aspect, ndc.y * orthographicSize_, near_);
    return Ray(t.Position() + rotation * local, rotation * Vec3(0, 0, 1));
  }
  float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  Vec3 through(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1);
  // As through has z = 1, scaling it by near_ puts the origin on the near plane, and hit distances
  // count from there, not from the camera.
  return Ray(t.Position() + rotation * (through * near_), rotation * through);
}

}  // namespace engine
