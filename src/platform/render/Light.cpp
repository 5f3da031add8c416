/*
 * Registers the light with the engine's RenderWorld while it is enabled, and normalizes the
 * object's forward axis for its direction.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

Vec3 Light::Direction() const { return glm::normalize(transform().Forward()); }

void Light::OnEnable() {
  world_ = &gameObject().GetScene().GetEngine().Service<RenderWorld>();
  world_->Add(this);
}

void Light::OnDisable() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

}  // namespace engine
