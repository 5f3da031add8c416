#pragma once
// One frame's drawing, gathered from the render world without touching the
// GPU: mesh instances grouped into batches (same mesh, same shader, same blend,
// facing and dissolve: one instanced draw each), the blob shadows of the shadow
// casters, the particles, and the light. The windowed renderer uploads it;
// tests read it headless.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class RenderWorld;

class DrawQueue {
 public:
  enum class Shader { Lit = 0, Unlit = 1, Glow = 2 };

  struct Instance {
    glm::mat4 model;
    Vec4 color;
    // x: "_Erode" (0 whole … 1 gone), y: glow strength, z, w: unused.
    Vec4 params;
  };
  struct Batch {
    MeshRef mesh;
    Shader shader = Shader::Lit;
    bool transparent = false;  // colour alpha below 1: blended after the opaque
    bool mirrored = false;     // negative scale: the triangles turn over
    bool dissolving = false;   // some "_Erode" above 0: drawn by the program that cuts holes
    std::vector<Instance> instances;
  };
  struct Blob {
    Vec3 center;  // on the ground, y = 0
    float radius;
    float strength;   // 0..1 darkness at the centre
    float reach = 0;  // from the centre, how far it darkens what shows (BlobReach)
  };
  // How dark a blob is `distance` from its centre: its strength over the
  // middle tenth, easing to nothing at its radius. The renderer's shader
  // draws the same curve.
  static float BlobDarkness(const Blob& blob, float distance);
  // Darkness below this changes no colour of an 8-bit target (a quarter of
  // its step, well inside its rounding).
  static constexpr float UNSEEN_DARKNESS = 0.25f / 255.0f;
  // How far from its centre a blob still darkens anything that shows.
  static float BlobReach(const Blob& blob);
  // Whether `over` darkens every point that `under` darkens at least as much
  // (to within what shows): `under` is then left out, so that where blobs
  // overlap the darkest one shows (the renderer multiplies the ground by each
  // blob it draws, and would darken such a point twice). Reads the reach of
  // `under`.
  static bool BlobCovers(const Blob& over, const Blob& under);
  struct Sprite {
    Vec3 position;
    float size;
    Vec4 color;
  };
  struct LightState {
    Vec3 direction{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Vec3 color{1.0f, 0.97f, 0.92f};        // colour times intensity
    Vec3 ambient{0.42f, 0.45f, 0.52f};
  };

  // Blob darkness at the centre, and the height over which it fades out.
  static constexpr float SHADOW_STRENGTH = 0.5f;
  static constexpr float SHADOW_FADE_HEIGHT = 3.0f;
  // Blobs are drawn this high over the ground, above its flat layers (a road,
  // paving), which lie lower: at the same height they would flicker through.
  static constexpr float SHADOW_PLANE_HEIGHT = 0.03f;

  // How a camera sees: enough to tell whether an instance is on the screen
  // at all, and how tall it stands there, which picks the meshes' levels of
  // detail.
  struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    float pixelHeight = 0;  // of the target
  };

  // Gathers the visible renderers whose object layer is in `layerMask`
  // (a camera's culling mask), and every particle. With `camera`, an
  // instance wholly outside its view is left out (its blob shadow stays, as
  // it may fall on the screen), and a mesh with a coarser cut is drawn coarse
  // where it stands small on the screen. A blob that another one covers is
  // left out (a castle's plinth under its wall, a roof's faint shadow under
  // its tower).
  void Build(const RenderWorld& world, int layerMask = -1, const CameraView* camera = nullptr);
  // How many pixels tall an instance of `mesh` placed by `model` stands (the
  // diagonal of its bounds as the model scales them, seen square on); 0
  // behind the camera.
  static float PixelHeight(const Mesh& mesh, const glm::mat4& model, const CameraView& camera);
  // Whether the bounds of `mesh` placed by `model` lie wholly outside the
  // camera's view (beyond one side of it, or behind the camera).
  static bool OutsideView(const Mesh& mesh, const glm::mat4& model, const CameraView& camera);

  const std::vector<Batch>& Batches() const { return batches_; }
  const std::vector<Blob>& Blobs() const { return blobs_; }
  const std::vector<Sprite>& Sprites() const { return sprites_; }
  const std::vector<Sprite>& AdditiveSprites() const { return additiveSprites_; }
  const LightState& Lighting() const { return lighting_; }
  size_t InstanceCount() const;
  // Whether something drawn has an "_Erode" value at all (even 0, whole for
  // now): what may start to dissolve soon, so a renderer gets ready for it.
  bool MayDissolve() const { return mayDissolve_; }

  // "lit", "unlit", "glow"; anything else is reported once and drawn lit.
  static Shader ShaderOf(const std::string& name);

 private:
  std::vector<Batch> batches_;
  std::vector<Blob> blobs_;
  std::vector<Sprite> sprites_;
  std::vector<Sprite> additiveSprites_;
  LightState lighting_;
  bool mayDissolve_ = false;
};

}  // namespace engine
