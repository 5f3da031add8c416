#pragma once
// A copy of the battle board as plain values, and the grid's rules of one
// turn played on it: the tapped cluster, fire, lightning and ice chains,
// vikings losing their helmets, the re-pack, the castle and barricade attacks
// and the next wave. The skilled bot plays taps on copies of it to look ahead;
// nothing here touches the scene.
//
// What a copy cannot know is left out: the colours of the enemies the next
// wave brings (they are drawn as they leave their queues) and the random
// enemy a big combo turns into a modifier. Wave enemies stand on their cells
// as `Unknown`, joining no cluster.
#include <cstdint>
#include <vector>

#include "types/EnemyType.h"
#include "types/MatColor.h"

class GridManager;

class BoardModel {
 public:
  struct Cell {
    bool enemy = false;
    EnemyType type = EnemyType::Regular;
    MatColor color = MatColor::None;
    bool unknown = false;  // brought by a wave the copy cannot see yet
    bool frozen = false;
    int32_t barricade = 0;  // hit points of a barricade on the cell, 0 for none
  };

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

  int Width() const { return width; }
  int Height() const { return height; }
  Cell& At(int x, int y) { return cells[Index(x, y)]; }
  const Cell& At(int x, int y) const { return cells[Index(x, y)]; }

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

  int Index(int x, int y) const { return x * height + y; }

 private:
  // Clears one cell of a cluster: a viking loses its helmet, a modifier waits
  // in its list for the next chain step, any other enemy is gone.
  void Remove(int index, TurnResult& result, std::vector<int>& fire, std::vector<int>& lightning,
              std::vector<int>& ice);
  void Repack(int32_t march, std::vector<char>& moved);
  void Attack(const std::vector<char>& moved, TurnResult& result);
  void Wave(int32_t height);
  int32_t MaxColumnLength() const;

  int width = 0;
  int height = 0;
  std::vector<Cell> cells;
  std::vector<int> pendingBarricadeHits;
};
