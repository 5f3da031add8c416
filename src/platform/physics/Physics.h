#pragma once
// Ray casts against the colliders of the current engine's loaded scenes.
// Only active, enabled colliders count, and only those whose object's layer
// is in the mask (bit n = layer n).
#include <limits>
#include <vector>

#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics {
 public:
  static constexpr int ALL_LAYERS = -1;
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  // The nearest hit within maxDistance; false (and `hit` reset) when none.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = ALL_LAYERS);
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                            int layerMask = ALL_LAYERS);
  static bool LayerInMask(int layer, int layerMask);
};

}  // namespace engine
