/*
 * Stores tiles sparsely in a map keyed by cell, beside a separate bounding box that SetTile widens
 * and SetBounds replaces. Emptying a cell does not shrink the box, and changing the box drops no
 * tiles; ClearAllTiles resets both.
 */
#include "platform/scene/Tilemap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

void Tilemap::SetBounds(Vec3Int origin, Vec3Int size) {
  if (size.x < 0 || size.y < 0 || size.z < 0)
    throw std::out_of_range("Tilemap size (" + std::to_string(size.x) + ", " +
                            std::to_string(size.y) + ", " + std::to_string(size.z) +
                            ") is negative");
  origin_ = origin;
  size_ = size;
}

void Tilemap::SetTile(Vec3Int position, std::shared_ptr<TileBase> tile) {
  if (!tile) {
    cells_.erase(KeyOf(position));
    return;
  }
  cells_[KeyOf(position)] = std::move(tile);
  if (size_.x == 0 || size_.y == 0 || size_.z == 0) {
    origin_ = position;
    size_ = Vec3Int(1);
    return;
  }
  // The far end is exclusive, hence the + 1: with origin 0 and size 1, a tile at 3 gives size 4,
  // while one at -2 gives origin -2 and size 3.
  Vec3Int end = origin_ + size_;
  Vec3Int low = glm::min(origin_, position);
  Vec3Int high = glm::max(end, position + Vec3Int(1));
  origin_ = low;
  size_ = high - low;
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vec3Int position) const {
  auto it = cells_.find(KeyOf(position));
  return it == cells_.end() ? nullptr : it->second;
}

void Tilemap::ClearAllTiles() {
  cells_.clear();
  origin_ = Vec3Int(0);
  size_ = Vec3Int(0);
}

}  // namespace engine
