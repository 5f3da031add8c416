#pragma once
// A copy of the battle board as plain values, and one turn played on it by
// the grid's own rules (grid/TurnRules, grid/Elimination): the tapped
// cluster, fire, lightning and ice chains, vikings losing their helmets, the
// re-pack, the castle and barricade blows, then the next wave. The skilled
// bot plays taps on copies of it to look ahead; nothing here touches the scene.
//
// What a copy cannot know is left out: the colours of the enemies the next
// wave brings (they are drawn as they leave their queues) and the random
// enemy a big combo turns into a modifier. Wave enemies stand on their cells
// as `unknown`, joining no cluster.
#include <cstdint>
#include <vector>

#include "grid/RulesBoard.h"

class GridManager;

class BoardModel {
 public:
  using Cell = RulesBoard::Cell;

  // What one tap did.
  struct TurnResult {
    bool accepted = false;
    int32_t defeated = 0;  // enemies removed, vikings excluded (the grid's combo count)
    int32_t helmets = 0;   // vikings that lost their helmet
    int32_t chainSteps = 0;
    bool modifierMade = false;  // a big combo without a chain turns an enemy into a modifier
    bool won = false;
    int32_t castleHits = 0;
    int32_t barricadeHits = 0;
    int32_t marchLength = 0;
  };

  BoardModel() = default;
  BoardModel(int width, int height);
  // The live board of a running level, with the level's targets and castle.
  static BoardModel FromGrid(const GridManager& grid, int32_t startHeight, int32_t enemiesLeft,
                             int32_t vikingsLeft, int32_t castleHP, int32_t minComboForModifier);

  int Width() const { return board.Width(); }
  int Height() const { return board.Height(); }
  Cell& At(int x, int y) { return board.At(x, y); }
  const Cell& At(int x, int y) const { return board.At(x, y); }

  int32_t StartHeight = 1;
  int32_t EnemiesLeft = 0;
  int32_t VikingsLeft = 0;
  int32_t CastleHP = 0;
  int32_t MinComboForModifier = 5;

  // The cells of the cluster a tap on (x, y) takes, in the grid's fill order.
  std::vector<int> Cluster(int x, int y) const;
  // Whether the grid starts a turn for a tap on (x, y).
  bool Accepts(int x, int y) const;
  // Plays a tap on (x, y) as the grid plays it, then the enemies' answer and
  // the next wave when the level is not won. Nothing changes for a refused tap.
  TurnResult Tap(int x, int y);
  // Enemies in the front row that will strike the castle at the end of the
  // next turn unless the turn removes them.
  int32_t FrontRowThreat() const;

  int Index(int x, int y) const { return board.Index(x, y); }

 private:
  // The next wave fills the rows behind each column's run, as far as the
  // first enemy, barricade or frozen cell; then the blows land on the
  // barricades (`struck`, one entry per blow).
  void Wave(int32_t rows, const std::vector<int>& struck);

  RulesBoard board;
};
