#pragma once
// A table of strings with its own size: GridSize.x columns by GridSize.y rows.
// Cells are addressed (column, row), row 0 being the table's first row.
#include <string>
#include <vector>

#include "platform/scene/Transform.h"

class StringTable2D {
 public:
  StringTable2D() = default;
  StringTable2D(int columns, int rows) { Resize({columns, rows}); }

  engine::Vec2Int GridSize() const { return size; }
  // Keeps the cells that are inside both sizes; new cells are empty.
  // Throws std::invalid_argument for a negative size.
  void Resize(engine::Vec2Int newSize);

  // Throw std::out_of_range outside the table.
  const std::string& Get(int column, int row) const;
  void Set(int column, int row, std::string text);

 private:
  size_t Index(int column, int row) const;

  engine::Vec2Int size{0, 0};
  std::vector<std::string> cells;  // row by row
};
