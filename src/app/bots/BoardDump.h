#pragma once
// The grid as text, for designers and tools (--dump-board). One block per
// settled turn and one at the end of a level:
//
//   turn <T> hp <CastleHP> enemies <EnemiesLeft> vikings <VikingsLeft>[ won| lost]
//   one line per row from the castle side (y = Height - 1) down to y = 0
//   (empty line)
//
// A cell is its kind (n regular, f fire, l lightning, i ice, v viking) and
// colour (b g p r y, - for none), ".." when empty, "#" and the hit points for a
// barricade; a frozen cell has "*" appended. Cells are separated by one space.
#include <ostream>
#include <string>

class GridManager;
class Level;
class GridNode;
class TurnWatch;

class BoardDump {
 public:
  // Prints to `out` whenever `watch` sees input released and at each level's end.
  BoardDump(TurnWatch& watch, std::ostream& out);
  ~BoardDump();
  BoardDump(const BoardDump&) = delete;
  BoardDump& operator=(const BoardDump&) = delete;

  static std::string Cell(const GridNode& node);
  static std::string Rows(const GridManager& grid);
  // The whole block; `ending` is "", " won" or " lost".
  static std::string Block(int turn, const Level& level, const GridManager& grid,
                           const std::string& ending);

 private:
  void Print(const std::string& ending);
  TurnWatch& watch;
  std::ostream& out;
};
