#pragma once
// The rules of one turn on a RulesBoard, with nothing of the scene in them:
// the cluster a tap takes, what fire, lightning and ice add to it, who loses a
// helmet and who falls, the re-pack of the formation and the blows that
// follow. The grid plays them with its arrows, effects and messages; the
// skilled bot plays them on its copies of the board, so both always agree.
//
// Lists of cells are board indices. A rule that appends to a caller's list
// treats a cell already in it as taken; the order of appending is the order
// the turn later works in.
#include <cstdint>
#include <vector>

#include "grid/RulesBoard.h"

class TurnRules {
 public:
  // Fire and ice join a cluster of any colour but do not extend it.
  static bool JoinsAnyColour(EnemyType type) {
    return type == EnemyType::Fire || type == EnemyType::Ice;
  }
  static bool IsModifier(EnemyType type) {
    return type == EnemyType::Fire || type == EnemyType::Lighting || type == EnemyType::Ice;
  }

  // Depth-first flood fill from `start` through enemies of `color`
  // (neighbours left, right, below, above). Fire and ice enemies join
  // whatever their colour but do not extend the cluster; frozen enemies join
  // like any other, unknown ones never.
  static void Cluster(const RulesBoard& board, int start, MatColor color, std::vector<int>& listed);
  // The cluster a tap on `start` takes: the fill through the start's own colour.
  static std::vector<int> Cluster(const RulesBoard& board, int start);
  // A tap on a lone regular or viking enemy is refused; a lone modifier goes off.
  static bool IsLone(const RulesBoard& board, int tapped);
  // Whether a tap on the cell starts a turn: a known enemy, not frozen, not lone.
  static bool Accepts(const RulesBoard& board, int tapped);
  // Whether any cell the player can reach (`reachable(cell)`) takes a tap: a
  // board without one waits for a tap that never comes.
  template <class Reachable>
  static bool AnyAccepted(const RulesBoard& board, Reachable&& reachable) {
    for (int i = 0; i < board.Size(); ++i)
      if (Accepts(board, i) && reachable(i)) return true;
    return false;
  }
  static bool AnyAccepted(const RulesBoard& board) {
    return AnyAccepted(board, [](int) { return true; });
  }

  // The eight cells around a fire that hold an enemy (x -1..1 outer, y -1..1
  // inner); nothing when the fire's own cell is already listed.
  static void FireCluster(const RulesBoard& board, int fire, std::vector<int>& listed);
  // Every other known enemy of `color`, in grid order.
  static void LightningCluster(const RulesBoard& board, int lightning, MatColor color,
                               std::vector<int>& listed);
  // Appends the cells of the ice's column that hold an enemy: those it freezes.
  static void IceColumn(const RulesBoard& board, int ice, std::vector<int>& column);
  // Moves the fire, lightning and ice cells out of `cluster` into their
  // lists, keeping the relative order of both; empty cells stay.
  static void SplitModifiers(const RulesBoard& board, std::vector<int>& cluster,
                             std::vector<int>& fire, std::vector<int>& lightning,
                             std::vector<int>& ice);
  // The enemies of `cluster` that count towards the combo: all but vikings.
  static int32_t CountDefeated(const RulesBoard& board, const std::vector<int>& cluster);
  // Whether removing the enemy on the cell only knocks off its helmet.
  static bool LosesHelmet(const RulesBoard& board, int cell) {
    return board[cell].type == EnemyType::Viking;
  }
  // Removes the enemy of the cell, or turns a viking into an ordinary enemy
  // of its colour; an empty cell stays empty.
  static void Remove(RulesBoard& board, int cell);

  // The most enemies any column holds.
  static int32_t MaxColumnLength(const RulesBoard& board);
  // How many rows the formation marches after a turn: the rows the tallest
  // column lacks of the level's start height, at least one.
  static int32_t MarchLength(const RulesBoard& board, int32_t startHeight);
  // Re-packs the enemies column by column: forward by up to `march` cells,
  // then back so each column's run starts at row `march`. Frozen cells and
  // barricades stay put and block. The result gives, for every cell, the
  // cell its enemy came from (itself when it did not move), -1 when empty.
  static std::vector<int> Repack(RulesBoard& board, int32_t march);

  // The enemies' answer to a turn, blow by blow in grid order: every enemy
  // standing on its cell (`standing(cell)`: it is not still walking there)
  // and not frozen strikes the castle from the front row, or the barricade
  // in front of it. `strike(attacker, barricade)` gets the cells, the
  // barricade's -1 for the castle. A template, as the look-ahead asks it
  // for every reply it tries.
  template <class Standing, class Strike>
  static void Blows(const RulesBoard& board, Standing&& standing, Strike&& strike) {
    const int h = board.Height();
    for (int i = 0; i < board.Size(); ++i) {
      const RulesBoard::Cell& c = board[i];
      if (!c.enemy || c.frozen || !standing(i)) continue;
      if (board.Y(i) == h - 1)
        strike(i, -1);
      else if (board[i + 1].barricade > 0)
        strike(i, i + 1);
    }
  }
};
