#pragma once
// The battle board as plain values, all the turn's rules (TurnRules) read and
// change: which cell holds an enemy of which kind and colour, the freeze and
// the barricades. The grid fills one from its cells whenever it asks a rule;
// the skilled bot plays its look-ahead on copies. Cells are indexed column by
// column, x * Height + y, as the grid stores its nodes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "types/EnemyType.h"
#include "types/MatColor.h"

class RulesBoard {
 public:
  struct Cell {
    bool enemy = false;
    EnemyType type = EnemyType::Regular;
    MatColor color = MatColor::None;
    // An enemy whose kind and colour are not known yet (a copy's next wave):
    // it joins no cluster and no lightning takes it.
    bool unknown = false;
    bool frozen = false;
    int32_t barricade = 0;  // hit points of a barricade on the cell, 0 for none
  };

  RulesBoard() = default;
  RulesBoard(int width, int height);

  int Width() const { return width; }
  int Height() const { return height; }
  int Size() const { return static_cast<int>(cells.size()); }
  int Index(int x, int y) const { return x * height + y; }
  int X(int index) const { return index / height; }
  int Y(int index) const { return index % height; }

  Cell& At(int x, int y) { return cells[static_cast<size_t>(Index(x, y))]; }
  const Cell& At(int x, int y) const { return cells[static_cast<size_t>(Index(x, y))]; }
  Cell& operator[](int index) { return cells[static_cast<size_t>(index)]; }
  const Cell& operator[](int index) const { return cells[static_cast<size_t>(index)]; }

  // Empties every cell of a board of the given size, keeping the storage.
  void Reset(int width, int height);

 private:
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;
};
