/*
 * Keeps a light registered with the engine's RenderWorld while enabled; world_ remembers where, so
 * OnDisable without a registration does nothing.
 */
#include "platform/Light.h"

#include "platform/Engine.h"
#include "platform/RenderWorld.h"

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
