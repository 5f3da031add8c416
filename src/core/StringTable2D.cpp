/*
 * Keeps a two-dimensional table in one flat vector, row after row. Get and Set reach their cell
 * through Index, which checks the position before turning it into an offset.
 */
#include "core/StringTable2D.h"

#include <algorithm>
#include <stdexcept>

void StringTable2D::Resize(engine::Vec2Int newSize) {
  if (newSize.x < 0 || newSize.y < 0)
    throw std::invalid_argument("Table size " + std::to_string(newSize.x) + " x " +
                                std::to_string(newSize.y) + " is negative");
  // Both sides are widened before multiplying, so the product is not computed in int.
  std::vector<std::string> resized(static_cast<size_t>(newSize.x) * static_cast<size_t>(newSize.y));
  for (int r = 0; r < std::min(size.y, newSize.y); ++r)
    for (int c = 0; c < std::min(size.x, newSize.x); ++c)
      resized[static_cast<size_t>(r) * newSize.x + c] = std::move(cells[Index(c, r)]);
  // Index works with the old size, so the size may change only after the old cells have been moved
  // out.
  cells = std::move(resized);
  size = newSize;
}

size_t StringTable2D::Index(int column, int row) const {
  if (column < 0 || row < 0 || column >= size.x || row >= size.y)
    throw std::out_of_range("Cell (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") is outside the " + std::to_string(size.x) + " x " +
                            std::to_string(size.y) + " table");
  // In a table 3 columns wide, column 2 of row 1 is cell 1 * 3 + 2 = 5.
  return static_cast<size_t>(row) * size.x + column;
}

const std::string& StringTable2D::Get(int column, int row) const {
  return cells[Index(column, row)];
}

void StringTable2D::Set(int column, int row, std::string text) {
  cells[Index(column, row)] = std::move(text);
}
