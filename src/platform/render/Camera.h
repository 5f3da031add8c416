#pragma once
// A camera on a scene object. It looks along its transform's forward (+z) with
// the transform's up as screen up, so LookRotation(direction, up) aims it.
//
// Conventions:
// - Screen points are pixels of the engine's screen, origin bottom-left; the
//   aspect ratio is the screen's width / height at the time of the call.
// - ProjectionMatrix() is a standard OpenGL projection (eye space looks down
//   -z, clip depth -1..1). ViewMatrix() maps the camera's own frame (x right,
//   y up, z forward) to that eye space by negating z. It therefore mirrors
//   (determinant -1): the world reads as x right, y up, z forward on screen,
//   and a triangle whose outward normal is (b-a)x(c-a) shows clockwise. A
//   renderer that culls back faces sets its front face to clockwise.
// - The camera's scale is ignored; only its position and rotation count.
#include <glm/glm.hpp>

#include "platform/physics/Ray.h"
#include "platform/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  // The first active, enabled camera whose object is tagged "MainCamera" in
  // the loaded scenes (the surviving scene first), or nullptr.
  static Camera* Main();
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the visible height in world units (orthographic).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Vertical field of view in degrees (perspective).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float near) { near_ = near; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float far) { far_ = far; }

  // For the renderer: clear colour (RGBA) and the layers drawn.
  Vec4 BackgroundColor() const { return background_; }
  void SetBackgroundColor(Vec4 rgba) { background_ = rgba; }
  int CullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // Pixels x, y (origin bottom-left) and z = distance in front of the camera
  // along its forward, in world units (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: a pixel point with z = distance along the forward.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The ray from the near plane through a pixel point; z of a Vec3 is ignored.
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;

 private:
  // Normalised device x, y of a pixel point.
  Vec2 ToNdc(Vec2 screen) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  Vec4 background_{0.19f, 0.3f, 0.47f, 1.0f};
  int cullingMask_ = -1;
};

}  // namespace engine
