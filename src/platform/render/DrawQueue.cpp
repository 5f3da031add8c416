#include "platform/render/DrawQueue.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace engine {

namespace {

// Where a blob goes and how big: the footprint of the mesh's world bounds.
void AddBlob(std::vector<DrawQueue::Blob>& blobs, const Mesh& mesh, const glm::mat4& model,
             float radiusOverride) {
  Vec3 lo(1e30f), hi(-1e30f);
  const Vec3 a = mesh.BoundsMin(), b = mesh.BoundsMax();
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
    Vec3 w = Vec3(model * Vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  const float fade = 1.0f - std::max(0.0f, lo.y) / DrawQueue::SHADOW_FADE_HEIGHT;
  if (fade <= 0 || hi.y < 0) return;  // too high up, or under the ground
  float radius =
      radiusOverride > 0 ? radiusOverride : 0.5f * std::max(hi.x - lo.x, hi.z - lo.z) * 1.1f;
  if (radius <= 0) return;
  DrawQueue::Blob blob{Vec3((lo.x + hi.x) * 0.5f, 0, (lo.z + hi.z) * 0.5f), radius,
                       DrawQueue::SHADOW_STRENGTH * fade};
  blob.reach = DrawQueue::BlobReach(blob);
  blobs.push_back(blob);
}

// Blobs wider than this (a building's) are few: every blob is checked against
// each of them, and against the narrower ones only where one could reach.
constexpr float kWideBlob = 1.0f;

// Keeps only the blobs that show and that no other one covers; of two that
// cover each other (the same blob twice), one.
void DropCoveredBlobs(std::vector<DrawQueue::Blob>& blobs) {
  const size_t n = blobs.size();
  std::vector<uint32_t> byX(n), wide;
  for (uint32_t i = 0; i < n; ++i) {
    byX[i] = i;
    if (blobs[i].radius > kWideBlob) wide.push_back(i);
  }
  std::sort(byX.begin(), byX.end(),
            [&blobs](uint32_t a, uint32_t b) { return blobs[a].center.x < blobs[b].center.x; });
  std::vector<char> covered(n, 0);
  auto coveredBy = [&](uint32_t over, uint32_t under) {
    return over != under && !covered[over] && DrawQueue::BlobCovers(blobs[over], blobs[under]);
  };
  auto near = [&blobs](uint32_t a, uint32_t b, float window) {
    return std::abs(blobs[a].center.z - blobs[b].center.z) <= window &&
           std::abs(blobs[a].center.x - blobs[b].center.x) <= window;
  };
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = byX[k];
    const DrawQueue::Blob& blob = blobs[i];
    bool hidden = blob.reach == 0;
    for (size_t w = 0; w < wide.size() && !hidden; ++w) hidden = coveredBy(wide[w], i);
    // A narrow blob that covers this one lies closer than its own radius
    // less this one's reach, across as well.
    const float window = kWideBlob - blob.reach;
    for (size_t m = k; !hidden && m-- > 0 && blob.center.x - blobs[byX[m]].center.x <= window;)
      hidden = near(byX[m], i, window) && coveredBy(byX[m], i);
    for (size_t m = k + 1; !hidden && m < n && blobs[byX[m]].center.x - blob.center.x <= window;
         ++m)
      hidden = near(byX[m], i, window) && coveredBy(byX[m], i);
    covered[i] = hidden;
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!covered[i]) blobs[kept++] = blobs[i];
  blobs.resize(kept);
}

}  // namespace

float DrawQueue::BlobDarkness(const Blob& blob, float distance) {
  if (blob.radius <= 0) return 0.0f;
  const float t = std::clamp((distance / blob.radius - 0.1f) / 0.9f, 0.0f, 1.0f);
  return blob.strength * (1.0f - t * t * (3.0f - 2.0f * t));
}

float DrawQueue::BlobReach(const Blob& blob) {
  if (BlobDarkness(blob, 0) <= UNSEEN_DARKNESS) return 0.0f;
  // Where the easing 3t^2 - 2t^3 reaches 1 - unseen / strength: the cubic's
  // root in 0..1 is 1/2 - sin(asin(1 - 2y) / 3).
  const float y = 1.0f - UNSEEN_DARKNESS / blob.strength;
  const float t = 0.5f - std::sin(std::asin(std::clamp(1.0f - 2.0f * y, -1.0f, 1.0f)) / 3.0f);
  return blob.radius * (0.1f + 0.9f * std::clamp(t, 0.0f, 1.0f));
}

bool DrawQueue::BlobCovers(const Blob& over, const Blob& under) {
  const float reach = under.reach;
  if (reach == 0) return true;  // nothing to cover
  if (over.strength < under.strength) return false;
  const float gap =
      glm::length(Vec2(over.center.x - under.center.x, over.center.z - under.center.z));
  if (gap + reach > over.radius) return false;
  // Both curves are flat over their middle tenth and fall from there to
  // their radius: a blob at least as strong, wider by ten times the gap
  // between the centres, is at least as dark at every point.
  if (gap <= 0.1f * (over.radius - under.radius)) return true;
  // Otherwise ring by ring: at a point `t` to `t + step` from the centre of
  // `under`, `over` is at least as dark as at `gap + t + step` from its own,
  // and `under` no darker than at `t`.
  constexpr int kRings = 32;
  const float step = reach / kRings;
  for (int i = 0; i < kRings; ++i) {
    const float t = step * static_cast<float>(i);
    if (BlobDarkness(over, gap + t + step) < BlobDarkness(under, t) - UNSEEN_DARKNESS) return false;
  }
  return true;
}

DrawQueue::Shader DrawQueue::ShaderOf(const std::string& name) {
  if (name == "lit" || name.empty()) return Shader::Lit;
  if (name == "unlit") return Shader::Unlit;
  if (name == "glow") return Shader::Glow;
  static std::set<std::string> reported;
  if (reported.insert(name).second)
    Log::Warning("Unknown shader \"" + name + "\" on a material: drawn as \"lit\"");
  return Shader::Lit;
}

float DrawQueue::PixelHeight(const Mesh& mesh, const glm::mat4& model, const CameraView& camera) {
  // The diagonal as the model scales and turns it: a thin stake measures its
  // own length, not its length times the scale of its long side.
  const float size = glm::length(glm::mat3(model) * (mesh.BoundsMax() - mesh.BoundsMin()));
  const Vec3 centre = Vec3(model * Vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
  const Vec4 clip = camera.projection * (camera.view * Vec4(centre, 1.0f));
  if (clip.w <= 1e-6f) return 0.0f;
  // Clip space spans 2 across the target's height; the projection's [1][1]
  // scales a length at the distance w into it.
  return size * std::abs(camera.projection[1][1]) / clip.w * 0.5f * camera.pixelHeight;
}

bool DrawQueue::OutsideView(const Mesh& mesh, const glm::mat4& model, const CameraView& camera) {
  const glm::mat4 toClip = camera.projection * camera.view * model;
  const Vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
  // One bit per side of the view (left, right, bottom, top, near, far) that
  // every corner of the bounds lies beyond. Homogeneous, so a corner behind
  // the camera counts as beyond the near side.
  unsigned beyondAll = 0x3F;
  for (int i = 0; i < 8 && beyondAll; ++i) {
    const Vec4 c =
        toClip * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
    const unsigned beyond = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) |
                            (c.y < -c.w ? 4u : 0u) | (c.y > c.w ? 8u : 0u) |
                            (c.z < -c.w ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
    beyondAll &= beyond;
  }
  return beyondAll != 0;
}

void DrawQueue::Build(const RenderWorld& world, int layerMask, const CameraView* camera) {
  batches_.clear();
  blobs_.clear();
  sprites_.clear();
  additiveSprites_.clear();
  mayDissolve_ = false;

  lighting_ = LightState{};
  if (engine::Light* light = world.MainLight()) {
    lighting_.direction = light->Direction();
    lighting_.color = light->Color() * light->Intensity();
    lighting_.ambient = light->AmbientColor();
  }

  using Key = std::tuple<const Mesh*, int, bool, bool, bool>;
  std::map<Key, size_t> slots;
  static const std::string erodeName = "_Erode", glowName = "_Glow";
  // The world holds only renderers that are switched on, on active objects.
  for (MeshRenderer* r : world.Renderers()) {
    if (!r->GetMesh() || r->GetMesh()->VertexCount() == 0) continue;
    const int layer = r->gameObject().Layer();
    if (((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) continue;
    const MaterialRef& material = r->SharedMaterial();
    const Vec4 color = material ? material->Color() : Vec4(1.0f);
    const Shader shader = material ? ShaderOf(material->Shader()) : Shader::Lit;
    const bool erodible = material && material->HasFloat(erodeName);
    const float erode = erodible ? std::clamp(material->GetFloat(erodeName, 0), 0.0f, 1.0f) : 0.0f;
    const float glow = material ? material->GetFloat(glowName, 0.6f) : 0.0f;
    if (erode >= 1.0f) continue;  // fully dissolved
    mayDissolve_ = mayDissolve_ || erodible;

    Instance inst;
    inst.model = r->transform().LocalToWorldMatrix();
    const glm::mat3 linear(inst.model);
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) continue;  // scaled flat to nothing
    if (r->CastShadows()) AddBlob(blobs_, *r->GetMesh(), inst.model, r->ShadowRadius());
    if (camera && OutsideView(*r->GetMesh(), inst.model, *camera)) continue;
    inst.color = color;
    inst.params = Vec4(erode, glow, 0, 0);

    const bool transparent = color.a < 0.999f;
    const bool mirrored = det < 0;
    const bool dissolving = erode > 0.0f;
    const MeshRef* mesh = &r->GetMesh();
    if (camera) {
      // A few levels at most, whatever a chain of coarser cuts says.
      for (int level = 0; level < 4 && (*mesh)->Coarser() && (*mesh)->Coarser()->VertexCount() > 0;
           ++level) {
        if (PixelHeight(**mesh, inst.model, *camera) >= (*mesh)->CoarserBelowPixels()) break;
        mesh = &(*mesh)->Coarser();
      }
    }
    Key key{mesh->get(), static_cast<int>(shader), transparent, mirrored, dissolving};
    auto [it, fresh] = slots.try_emplace(key, batches_.size());
    if (fresh) {
      Batch batch;
      batch.mesh = *mesh;
      batch.shader = shader;
      batch.transparent = transparent;
      batch.mirrored = mirrored;
      batch.dissolving = dissolving;
      batches_.push_back(std::move(batch));
    }
    batches_[it->second].instances.push_back(inst);
  }
  DropCoveredBlobs(blobs_);
  // Opaque before transparent; otherwise first seen, first drawn.
  std::stable_partition(batches_.begin(), batches_.end(),
                        [](const Batch& b) { return !b.transparent; });
  // The camera looks down on the field: within an opaque batch the higher
  // instances go first, so the depth test skips what they hide below them
  // (tiles over the road over the grass) instead of shading it twice. Equal
  // heights keep their order, so surfaces that meet in depth are drawn as before.
  for (Batch& batch : batches_)
    if (!batch.transparent)
      std::stable_sort(
          batch.instances.begin(), batch.instances.end(),
          [](const Instance& a, const Instance& b) { return a.model[3].y > b.model[3].y; });

  for (ParticleSystem* system : world.ParticleSystems()) {
    if (((static_cast<unsigned>(layerMask) >> system->gameObject().Layer()) & 1u) == 0) continue;
    auto& out = system->settings.additive ? additiveSprites_ : sprites_;
    for (const auto& p : system->Particles())
      out.push_back({p.position, system->SizeOf(p), system->ColorOf(p)});
  }
}

size_t DrawQueue::InstanceCount() const {
  size_t n = 0;
  for (const Batch& b : batches_) n += b.instances.size();
  return n;
}

}  // namespace engine
