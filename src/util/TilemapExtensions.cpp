/*
 * Counts occupied cells by letting Scan call a counter for each tile.
 */
#include "util/TilemapExtensions.h"

int TilemapExtensions::GetNumberOfTiles(const engine::Tilemap& tilemap) {
  int count = 0;
  Scan(tilemap, [&](const std::shared_ptr<engine::TileBase>&) { ++count; });
  return count;
}
