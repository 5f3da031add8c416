#pragma once
// One level: its level object template, colours, formation height, targets,
// viking frequency and the decoration table that gives the grid size and the
// barricade layout. The table's first row is the grid row next to the castle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ColorSet.h"
#include "core/StringTable2D.h"

class LevelData {
 public:
  std::string Level;  // template name of the level object
  std::shared_ptr<::ColorSet> ColorSet;
  int32_t StartHeight = 0;
  int32_t EnemiesToDefeat = 0;
  int32_t VikingsToDefeat = 0;   // 0: the level has no vikings
  int32_t VikingsFrequency = 0;  // every this-many-th new enemy is a viking
  StringTable2D Decorations;
  // A designer's mark: one of the curve's hard levels. Only the balance
  // report reads it (to check the level against the hard band and mark it on
  // the plot); play does not change.
  bool Hard = false;
  // The level's look (LookNames): its field, road, props, castle colours and
  // light. Play does not change; empty for a file that names none (a meadow).
  std::string Look;

  // The asset name; a saved snapshot names its level by it.
  const std::string& Name() const { return name; }
  void SetName(std::string assetName) { name = std::move(assetName); }

  // A cell whose text contains b or B holds a barricade.
  static bool IsBarricadeCell(const std::string& text);
  // Whether grid node (x, y) starts with a barricade; y counts from the entry
  // row, so node (x, y) is table cell (x, rows - 1 - y). Throws std::out_of_range
  // outside the table.
  bool HasBarricadeAt(int x, int y) const;
  // The nodes with barricades, x ascending and y ascending within each x.
  std::vector<engine::Vec2Int> BarricadeNodes() const;

  // Empties every cell (all columns by all rows).
  void ClearDecorations();

 private:
  std::string name;
};
