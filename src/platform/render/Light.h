#pragma once
// The scene's sun: a directional light shining along its object's forward
// axis, with a colour and intensity, plus the ambient light that fills the
// shade. Only the first enabled light is used.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {

class RenderWorld;

class Light : public Component {
 public:
  Vec3 Color() const { return color_; }
  void SetColor(Vec3 color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity < 0 ? 0 : intensity; }
  Vec3 AmbientColor() const { return ambient_; }
  void SetAmbientColor(Vec3 color) { ambient_ = color; }
  // The direction the light travels in world space (unit length).
  Vec3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 color_{1.0f, 0.97f, 0.92f};
  float intensity_ = 1.0f;
  Vec3 ambient_{0.42f, 0.45f, 0.52f};
  RenderWorld* world_ = nullptr;
};

}  // namespace engine
