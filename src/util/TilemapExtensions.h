#pragma once
// Scans of a tile map's bounds at z = 0: rows from origin.y upward (outer),
// and in each row x from origin.x upward (inner).
#include <memory>
#include <vector>

#include "platform/scene/Tilemap.h"

class TilemapExtensions {
 public:
  // Every tile of type T, in scan order.
  template <class T>
  static std::vector<std::shared_ptr<T>> GetTiles(const engine::Tilemap& tilemap) {
    std::vector<std::shared_ptr<T>> tiles;
    Scan(tilemap, [&](const std::shared_ptr<engine::TileBase>& tile) {
      if (auto typed = std::dynamic_pointer_cast<T>(tile)) tiles.push_back(std::move(typed));
    });
    return tiles;
  }
  // The number of non-empty cells, whatever their type.
  static int GetNumberOfTiles(const engine::Tilemap& tilemap);

 private:
  template <class Visit>
  static void Scan(const engine::Tilemap& tilemap, Visit&& visit) {
    engine::Vec3Int origin = tilemap.Origin();
    engine::Vec3Int size = tilemap.Size();
    for (int y = origin.y; y < origin.y + size.y; ++y)
      for (int x = origin.x; x < origin.x + size.x; ++x)
        if (auto tile = tilemap.GetTile(engine::Vec3Int(x, y, 0))) visit(tile);
  }
};
