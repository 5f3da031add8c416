/*
 * Reads and clears the decoration table, with a single flip of y behind both barricade lookups.
 */
#include "core/LevelData.h"

bool LevelData::IsBarricadeCell(const std::string& text) {
  return text.find_first_of("bB") != std::string::npos;
}

bool LevelData::HasBarricadeAt(int x, int y) const {
  int rows = Decorations.GridSize().y;
  // With 5 rows, y 0 reads table row 4 and y 4 reads row 0, the one next to the castle.
  return IsBarricadeCell(Decorations.Get(x, rows - 1 - y));
}

std::vector<engine::Vec2Int> LevelData::BarricadeNodes() const {
  std::vector<engine::Vec2Int> nodes;
  engine::Vec2Int size = Decorations.GridSize();
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      if (HasBarricadeAt(x, y)) nodes.emplace_back(x, y);
  return nodes;
}

void LevelData::ClearDecorations() {
  engine::Vec2Int size = Decorations.GridSize();
  for (int c = 0; c < size.x; ++c)
    for (int r = 0; r < size.y; ++r) Decorations.Set(c, r, "");
}
