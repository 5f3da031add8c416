#pragma once
// The skilled bot's choice of tap: every tap the grid accepts is played on a
// copy of the board, and after it every tap of the board it leaves, two taps
// deep. A line of play scores the enemies and helmets it takes towards the
// level's targets and the modifiers it makes, and loses for every blow to the
// castle or a barricade and for the enemies it leaves in the front row; a win
// beats everything and a fallen castle loses to everything.
#include <vector>

#include "app/bots/BoardModel.h"

class LookAhead {
 public:
  // `tappable` are cell indices (BoardModel::Index) a tap can reach; the
  // result is the same cells, best tap first. Equal scores keep the order of
  // `tappable`.
  static std::vector<int> Rank(const BoardModel& board, const std::vector<int>& tappable);
  // The score of one tap on (x, y) and the best reply to it; the lowest
  // possible score for a tap the grid refuses.
  static double Score(const BoardModel& board, int x, int y);

  static constexpr double WIN = 1e6;
  static constexpr double LOSS = -1e6;
};
