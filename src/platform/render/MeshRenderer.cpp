/*
 * Registers the renderer with RenderWorld while enabled, and manages its private material copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
  sharedMaterial_ = std::move(material);
  // SharedMaterial() prefers the own copy, so keeping it would hide the new material.
  ownMaterial_.reset();
}

const MaterialRef& MeshRenderer::Material() {
  if (!ownMaterial_) {
    // The engine:: prefix is needed because Material names this method inside the class.
    ownMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone()
                                   : std::make_shared<engine::Material>("Default", Vec4(1.0f));
  }
  return ownMaterial_;
}

void MeshRenderer::OnEnable() {
  world_ = &gameObject().GetScene().GetEngine().Service<RenderWorld>();
  world_->Add(this);
}

void MeshRenderer::OnDisable() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

}  // namespace engine
