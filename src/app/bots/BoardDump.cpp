/*
 * Prints the battle grid as text while a level is played. The constructor hooks Print into two
 * callbacks of the TurnWatch; when one fires, Print fetches the live game and grid, Block writes
 * the header line, and Rows and Cell spell out the nodes. The watch must outlive the dump, whose
 * destructor still writes to it.
 */
#include "app/bots/BoardDump.h"

#include "app/bots/TurnWatch.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "enemies/Enemy.h"
#include "grid/Barricade.h"
#include "grid/GridManager.h"

namespace {
char KindLetter(EnemyType type) {
  switch (type) {
    case EnemyType::Regular:
      return 'n';
    case EnemyType::Fire:
      return 'f';
    case EnemyType::Lighting:
      return 'l';
    case EnemyType::Ice:
      return 'i';
    case EnemyType::Viking:
      return 'v';
  }
  return '?';
}
char ColorLetter(MatColor color) {
  switch (color) {
    case MatColor::Blue:
      return 'b';
    case MatColor::Green:
      return 'g';
    case MatColor::Purple:
      return 'p';
    case MatColor::Red:
      return 'r';
    case MatColor::Yellow:
      return 'y';
    case MatColor::None:
      return '-';
  }
  return '?';
}
}  // namespace

// The callbacks are assigned, not added to a list, so a watch serves one dump at a time.
BoardDump::BoardDump(TurnWatch& w, std::ostream& o) : watch(w), out(o) {
  watch.onInputReleased = [this] { Print(""); };
  watch.onLevelEnd = [this](bool won) { Print(won ? " won" : " lost"); };
}

// The callbacks capture this and must not be left behind.
BoardDump::~BoardDump() {
  watch.onInputReleased = nullptr;
  watch.onLevelEnd = nullptr;
}

// A barricade takes precedence over an enemy on the same node. A frozen red fire enemy reads fr*
// and a frozen empty cell ..*
std::string BoardDump::Cell(const GridNode& node) {
  std::string text;
  if (node.Barricade)
    text = "#" + std::to_string(node.Barricade->HP());
  else if (node.Enemy)
    text = {KindLetter(node.Enemy->Type), ColorLetter(node.Enemy->Color)};
  else
    text = "..";
  if (node.Frozen) text += '*';
  return text;
}

std::string BoardDump::Rows(const GridManager& grid) {
  std::string text;
  for (int y = grid.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < grid.Width(); ++x) {
      if (x > 0) text += ' ';
      text += Cell(*grid.Grid(x, y));
    }
    text += '\n';
  }
  return text;
}

// Rows already ends with a line break, so the extra one makes the closing empty line.
std::string BoardDump::Block(int turn, const Level& level, const GridManager& grid,
                             const std::string& ending) {
  return "turn " + std::to_string(turn) + " hp " + std::to_string(level.CastleHP()) + " enemies " +
         std::to_string(level.EnemiesLeft) + " vikings " + std::to_string(level.VikingsLeft) +
         ending + "\n" + Rows(grid) + "\n";
}

void BoardDump::Print(const std::string& ending) {
  GameManager* game = watch.Game();
  GridManager* grid = watch.Grid();
  // Without a current level and grid the block is skipped.
  if (!game || !game->CurrentLevel || !grid) return;
  out << Block(watch.Turns(), *game->CurrentLevel, *grid, ending) << std::flush;
}
