/*
 * Answers ray queries by testing the eligible colliders of the loaded scenes one after another,
 * with no spatial index. Both queries go through ForEachCandidate, which filters on enabled state
 * and layer, and leave the geometry to each collider's own Raycast. One keeps the nearest hit, the
 * other collects and sorts them.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace engine {

namespace {
template <class Fn>
void ForEachCandidate(int layerMask, Fn&& fn) {
  if (!Engine::HasCurrent()) return;
  Engine::Current().Scenes().ForEachScene([&](Scene& scene) {
    for (Collider* collider : scene.FindObjectsOfType<Collider>())
      if (collider->IsActiveAndEnabled() &&
          Physics::LayerInMask(collider->gameObject().Layer(), layerMask))
        fn(*collider);
  });
}
}  // namespace

bool Physics::LayerInMask(int layer, int layerMask) {
  // A shift by a negative count or by 32 and more is undefined, so such layers match no mask.
  if (layer < 0 || layer > 31) return false;
  return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  hit = RaycastHit{};
  bool found = false;
  ForEachCandidate(layerMask, [&](Collider& collider) {
    RaycastHit candidate;
    // Strictly nearer: at equal distance the collider visited first keeps the hit.
    if (collider.Raycast(ray, candidate, maxDistance) &&
        (!found || candidate.distance < hit.distance)) {
      hit = candidate;
      found = true;
    }
  });
  return found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  ForEachCandidate(layerMask, [&](Collider& collider) {
    RaycastHit candidate;
    if (collider.Raycast(ray, candidate, maxDistance)) hits.push_back(candidate);
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance < y.distance;
  });
  return hits;
}

}  // namespace engine
