#pragma once
// The base of everything a tile map cell can hold. Tiles are shared: one tile
// object may sit in many cells.
namespace engine {

class TileBase {
 public:
  TileBase() = default;
  virtual ~TileBase() = default;
  TileBase(const TileBase&) = default;
  TileBase& operator=(const TileBase&) = default;
};

}  // namespace engine
