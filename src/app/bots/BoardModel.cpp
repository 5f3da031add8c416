/*
 * Plays a tap on a value copy of the board and reports what it did. Tap eliminates, re-packs the
 * columns, checks for a win, then lets the enemies strike and has Wave fill the rows behind;
 * TurnRules and Elimination supply the rules. An accepted tap changes the board and counters in
 * place, so trying several taps from one position needs a copy for each.
 */
#include "app/bots/BoardModel.h"

#include <algorithm>

#include "grid/Elimination.h"
#include "grid/GridManager.h"
#include "grid/TurnRules.h"

BoardModel::BoardModel(int w, int h) : board(w, h) {}

BoardModel BoardModel::FromGrid(const GridManager& grid, int32_t startHeight, int32_t enemiesLeft,
                                int32_t vikingsLeft, int32_t castleHP,
                                int32_t minComboForModifier) {
  BoardModel model;
  grid.FillRulesBoard(model.board);
  model.StartHeight = startHeight;
  model.EnemiesLeft = enemiesLeft;
  model.VikingsLeft = vikingsLeft;
  model.CastleHP = castleHP;
  model.MinComboForModifier = minComboForModifier;
  return model;
}

std::vector<int> BoardModel::Cluster(int x, int y) const {
  return TurnRules::Cluster(board, board.Index(x, y));
}

bool BoardModel::Accepts(int x, int y) const {
  return TurnRules::Accepts(board, board.Index(x, y));
}

BoardModel::TurnResult BoardModel::Tap(int x, int y) {
  TurnResult result;
  const Cell& tapped = At(x, y);
  // Every refusal returns before turn.Run, leaving the counters untouched. Enemies placed by Wave
  // are unknown and cannot be tapped.
  if (!tapped.enemy || tapped.unknown || tapped.frozen) return result;
  Elimination turn(board, board.Index(x, y));
  if (turn.IsRefused()) return result;  // as TurnRules::Accepts, on the cluster at hand
  result.accepted = true;
  turn.Run();
  result.defeated = turn.Defeated();
  result.helmets = turn.Helmets();
  result.chainSteps = turn.ChainSteps();

  result.marchLength = TurnRules::MarchLength(board, StartHeight);
  const std::vector<int> origin = TurnRules::Repack(board, result.marchLength);
  // With a minimum of 5, five defeated without a chain qualify, while seven with one chain step do
  // not.
  result.modifierMade = result.defeated >= MinComboForModifier && result.chainSteps == 0;

  const int32_t enemies = EnemiesLeft - result.defeated;
  const int32_t vikings = VikingsLeft - result.helmets;
  EnemiesLeft = std::max(enemies, 0);
  VikingsLeft = std::max(vikings, 0);
  // Both targets must be met. A win returns here, so neither blows nor a new wave follow it.
  if (enemies <= 0 && vikings <= 0) {
    result.won = true;
    return result;
  }

  // One that walked this turn is still on its way when the blows fall; one
  // back where it started strikes.
  std::vector<int> struck;
  // origin holds the cell each occupant came from. A negative barricade index means the blow lands
  // on the castle.
  TurnRules::Blows(
      board, [&origin](int cell) { return origin[static_cast<size_t>(cell)] == cell; },
      [&](int, int barricade) {
        if (barricade < 0) {
          ++result.castleHits;
        } else {
          ++result.barricadeHits;
          struck.push_back(barricade);
        }
      });
  CastleHP -= result.castleHits;
  Wave(result.marchLength, struck);
  return result;
}

// With rows = 3 and the first obstacle at y = 2, cells 0 and 1 are filled. A barricade struck down
// to 0 this turn still blocks this wave, and repeated blows stop at 0.
void BoardModel::Wave(int32_t rows, const std::vector<int>& struck) {
  for (int x = 0; x < Width(); ++x) {
    int limit = rows;
    for (int y = 0; y < Height(); ++y) {
      const Cell& c = At(x, y);
      if (c.enemy || c.barricade || c.frozen) {
        limit = std::min(limit, y);
        break;
      }
    }
    for (int y = 0; y < limit && y < Height(); ++y) {
      Cell& c = At(x, y);
      c.enemy = true;
      c.unknown = true;
      c.type = EnemyType::Regular;
      c.color = MatColor::None;
    }
  }
  // The barricades lose their points a moment after the wave has chosen its cells.
  for (int i : struck)
    if (board[i].barricade > 0) --board[i].barricade;
}

// Frozen enemies are not counted.
int32_t BoardModel::FrontRowThreat() const {
  int32_t threat = 0;
  for (int x = 0; x < Width(); ++x)
    if (At(x, Height() - 1).enemy && !At(x, Height() - 1).frozen) ++threat;
  return threat;
}
