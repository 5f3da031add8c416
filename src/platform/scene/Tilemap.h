#pragma once
// A grid of cells holding shared tiles. Its bounds (origin and size, in
// cells) grow to take in every cell that is given a tile; they can also be set
// outright. Cells outside the bounds keep their tiles but scans over the
// bounds do not see them.
#include <map>
#include <memory>
#include <tuple>

#include "platform/scene/Component.h"
#include "platform/scene/TileBase.h"
#include "platform/scene/Transform.h"

namespace engine {

class Tilemap : public Component {
 public:
  Vec3Int Origin() const { return origin_; }
  Vec3Int Size() const { return size_; }
  void SetBounds(Vec3Int origin, Vec3Int size);

  // A null tile empties the cell.
  void SetTile(Vec3Int position, std::shared_ptr<TileBase> tile);
  std::shared_ptr<TileBase> GetTile(Vec3Int position) const;
  template <class T>
  std::shared_ptr<T> GetTile(Vec3Int position) const {
    return std::dynamic_pointer_cast<T>(GetTile(position));
  }
  bool HasTile(Vec3Int position) const { return GetTile(position) != nullptr; }
  void ClearAllTiles();

 private:
  using Key = std::tuple<int, int, int>;
  static Key KeyOf(Vec3Int p) { return {p.x, p.y, p.z}; }
  std::map<Key, std::shared_ptr<TileBase>> cells_;
  Vec3Int origin_{0};
  Vec3Int size_{0};
};

}  // namespace engine
