#pragma once
// Draws a mesh with a material at its object's transform. Renderers share
// materials; Material() gives this renderer its own copy (made on the first
// request) so that a change, such as an ice block melting, touches it alone.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

class RenderWorld;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef mesh, MaterialRef material)
      : mesh_(std::move(mesh)), sharedMaterial_(std::move(material)) {}

  const MeshRef& GetMesh() const { return mesh_; }
  void SetMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

  // The material drawn with: this renderer's own copy once it has one.
  const MaterialRef& SharedMaterial() const {
    return ownMaterial_ ? ownMaterial_ : sharedMaterial_;
  }
  // Replaces the material; an own copy made earlier is dropped.
  void SetSharedMaterial(MaterialRef material);
  // This renderer's own material, cloned from the shared one on first request
  // (a plain white material when there is none).
  const MaterialRef& Material();
  bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }

  // Blob shadows are opt-in: ground, floor tiles and flat decals cast none.
  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }
  // Radius of the blob on the ground; 0 sizes it from the mesh bounds.
  float ShadowRadius() const { return shadowRadius_; }
  void SetShadowRadius(float radius) { shadowRadius_ = radius; }

  // Enabled on an active object, and has something to draw.
  bool IsVisible() const { return IsActiveAndEnabled() && mesh_ && mesh_->VertexCount() > 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshRef mesh_;
  MaterialRef sharedMaterial_;
  MaterialRef ownMaterial_;
  bool castShadows_ = false;
  float shadowRadius_ = 0;
  RenderWorld* world_ = nullptr;
};

}  // namespace engine
