/*
 * Sizes the board and resets its cells to empty defaults.
 */
#include "grid/RulesBoard.h"

RulesBoard::RulesBoard(int w, int h) { Reset(w, h); }

void RulesBoard::Reset(int w, int h) {
  width = w;
  height = h;
  cells.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Cell{});
}
