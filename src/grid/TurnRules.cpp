/*
 * Works out a turn on plain cell values: which cells a tap or a modifier takes, what a hit does,
 * and how the columns close up afterwards. The collecting functions append cell indices to the
 * caller's list. Only Remove and Repack change the board. MarchLength measures the columns still
 * standing, so it belongs after the removals and before the Repack that uses its result.
 */
#include "grid/TurnRules.h"

#include <algorithm>

namespace {

bool Listed(const std::vector<int>& list, int cell) {
  return std::find(list.begin(), list.end(), cell) != list.end();
}

bool Joins(const RulesBoard::Cell& c, MatColor color) {
  return c.enemy && !c.unknown && (c.color == color || TurnRules::JoinsAnyColour(c.type));
}

// `cell` joins; each neighbour is tested just before it is explored, so one
// reached through an earlier neighbour is not taken twice.
void Fill(const RulesBoard& board, int x, int y, MatColor color, std::vector<char>& seen,
          std::vector<int>& listed) {
  const int h = board.Height();
  const int cell = x * h + y;
  listed.push_back(cell);
  seen[static_cast<size_t>(cell)] = 1;
  // A type that joins any colour is listed but ends its branch, so two groups touching only
  // through it stay apart, and a cluster started on it is that cell alone.
  if (TurnRules::JoinsAnyColour(board[cell].type)) return;
  auto joins = [&](int next) {
    return !seen[static_cast<size_t>(next)] && Joins(board[next], color);
  };
  if (x > 0 && joins(cell - h)) Fill(board, x - 1, y, color, seen, listed);
  if (x < board.Width() - 1 && joins(cell + h)) Fill(board, x + 1, y, color, seen, listed);
  // Indices run on from column to column, so the y tests keep the fill in its column: with height
  // 5, cell 10 is (2, 0) and cell 9 is (1, 4).
  if (y > 0 && joins(cell - 1)) Fill(board, x, y - 1, color, seen, listed);
  if (y < h - 1 && joins(cell + 1)) Fill(board, x, y + 1, color, seen, listed);
}

}  // namespace

void TurnRules::Cluster(const RulesBoard& board, int start, MatColor color,
                        std::vector<int>& listed) {
  if (start < 0 || start >= board.Size() || !Joins(board[start], color)) return;
  std::vector<char> seen(static_cast<size_t>(board.Size()), 0);
  // Cells listed by earlier calls count as seen: they are not added again, and the fill does not
  // pass through them.
  for (int i : listed)
    if (i >= 0 && i < board.Size()) seen[static_cast<size_t>(i)] = 1;
  if (seen[static_cast<size_t>(start)]) return;
  Fill(board, board.X(start), board.Y(start), color, seen, listed);
}

std::vector<int> TurnRules::Cluster(const RulesBoard& board, int start) {
  std::vector<int> cluster;
  // The range is tested here as well because the start cell's colour is read before the other
  // overload can check it.
  if (start >= 0 && start < board.Size()) Cluster(board, start, board[start].color, cluster);
  return cluster;
}

bool TurnRules::IsLone(const RulesBoard& board, int tapped) {
  const RulesBoard::Cell& c = board[tapped];
  if (!c.enemy) return true;
  return !IsModifier(c.type) && Cluster(board, tapped).size() <= 1;
}

bool TurnRules::Accepts(const RulesBoard& board, int tapped) {
  const RulesBoard::Cell& c = board[tapped];
  // Frost only bars the tapped cell; a frozen neighbour can still join the cluster.
  return c.enemy && !c.unknown && !c.frozen && !IsLone(board, tapped);
}

void TurnRules::FireCluster(const RulesBoard& board, int fire, std::vector<int>& listed) {
  // A fire still in the list adds nothing; SplitModifiers moves fires out of a cluster, which lets
  // them pass this test.
  if (Listed(listed, fire)) return;
  const int fx = board.X(fire), fy = board.Y(fire);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int x = fx + dx, y = fy + dy;
      if (x < 0 || y < 0 || x >= board.Width() || y >= board.Height()) continue;
      const int n = board.Index(x, y);
      // Colour and `unknown` play no part here, unlike in Cluster and LightningCluster.
      if (board[n].enemy && !Listed(listed, n)) listed.push_back(n);
    }
}

void TurnRules::LightningCluster(const RulesBoard& board, int lightning, MatColor color,
                                 std::vector<int>& listed) {
  for (int n = 0; n < board.Size(); ++n) {
    const RulesBoard::Cell& c = board[n];
    if (n != lightning && c.enemy && !c.unknown && c.color == color && !Listed(listed, n))
      listed.push_back(n);
  }
}

void TurnRules::IceColumn(const RulesBoard& board, int ice, std::vector<int>& column) {
  const int x = board.X(ice);
  for (int y = 0; y < board.Height(); ++y)
    if (board.At(x, y).enemy) column.push_back(board.Index(x, y));
}

void TurnRules::SplitModifiers(const RulesBoard& board, std::vector<int>& cluster,
                               std::vector<int>& fire, std::vector<int>& lightning,
                               std::vector<int>& ice) {
  // Compacts in place: `kept` never overtakes the cell being read, so nothing unread is
  // overwritten. With 7 a fire, {4, 7, 9} leaves {4, 9} in order and 7 goes to `fire`.
  size_t kept = 0;
  for (int cell : cluster) {
    const RulesBoard::Cell& c = board[cell];
    if (c.enemy && !c.unknown && c.type == EnemyType::Fire)
      fire.push_back(cell);
    else if (c.enemy && !c.unknown && c.type == EnemyType::Lighting)
      lightning.push_back(cell);
    else if (c.enemy && !c.unknown && c.type == EnemyType::Ice)
      ice.push_back(cell);
    else
      cluster[kept++] = cell;
  }
  cluster.resize(kept);
}

// A viking is left out because its first hit only turns it regular. Count before removing, as
// afterwards it would pass for a regular.
int32_t TurnRules::CountDefeated(const RulesBoard& board, const std::vector<int>& cluster) {
  return static_cast<int32_t>(std::count_if(cluster.begin(), cluster.end(), [&board](int cell) {
    return board[cell].enemy && board[cell].type != EnemyType::Viking;
  }));
}

void TurnRules::Remove(RulesBoard& board, int cell) {
  RulesBoard::Cell& c = board[cell];
  if (!c.enemy) return;
  if (c.type == EnemyType::Viking) {
    c.type = EnemyType::Regular;
    return;
  }
  // Kind and colour stay behind in the emptied cell, so readers must test `enemy` first.
  c.enemy = false;
  c.unknown = false;
}

int32_t TurnRules::MaxColumnLength(const RulesBoard& board) {
  int32_t best = 0;
  for (int x = 0; x < board.Width(); ++x) {
    int32_t count = 0;
    for (int y = 0; y < board.Height(); ++y)
      if (board.At(x, y).enemy) ++count;
    best = std::max(best, count);
  }
  return best;
}

int32_t TurnRules::MarchLength(const RulesBoard& board, int32_t startHeight) {
  // With a start height of 6 and a longest column of 4 the march is 2; a column of 6 or more still
  // gives 1.
  return std::max(startHeight - MaxColumnLength(board), 1);
}

// Returns, for each cell, the index its enemy stood on before the call, or -1 if the cell ends up
// empty; UpdateGrid uses this to move the real enemies.
std::vector<int> TurnRules::Repack(RulesBoard& board, int32_t march) {
  std::vector<int> origin(static_cast<size_t>(board.Size()), -1);
  for (int i = 0; i < board.Size(); ++i)
    if (board[i].enemy) origin[static_cast<size_t>(i)] = i;
  auto move = [&](int from, int to) {
    RulesBoard::Cell& a = board[from];
    RulesBoard::Cell& b = board[to];
    // Frost and barricade are not copied, since they belong to the cell and not to the enemy.
    b.enemy = true;
    b.type = a.type;
    b.color = a.color;
    b.unknown = a.unknown;
    a.enemy = false;
    a.unknown = false;
    origin[static_cast<size_t>(to)] = origin[static_cast<size_t>(from)];
    origin[static_cast<size_t>(from)] = -1;
  };
  const int w = board.Width(), h = board.Height();
  // Forward, front row first, so each enemy can follow into the cell its
  // predecessor just left.
  for (int x = 0; x < w; ++x) {
    for (int y = h - 2; y >= 0; --y) {
      if (!board.At(x, y).enemy || board.At(x, y).frozen) continue;
      int at = y;
      for (int step = 0; step < march && at + 1 < h; ++step) {
        const RulesBoard::Cell& next = board.At(x, at + 1);
        if (next.frozen || next.enemy || next.barricade) break;
        move(board.Index(x, at), board.Index(x, at + 1));
        ++at;
      }
    }
  }
  // Back, so the run starts at row `march` and the rows behind it are free
  // for the next wave. A barricade cell never takes an enemy.
  for (int x = 0; x < w; ++x) {
    // Ascending rows let each enemy close up behind the one before. With height 6, march 2 and
    // enemies in rows 3 and 5, the forward pass takes 3 to 4; here 4 goes to 2 and 5 to 3, so
    // those cells' origins are 3 and 5.
    for (int y = 0; y < h; ++y) {
      if (y == march || !board.At(x, y).enemy || board.At(x, y).frozen) continue;
      int at = y;
      while (at - 1 >= march) {
        const RulesBoard::Cell& behind = board.At(x, at - 1);
        if (behind.enemy || behind.frozen || behind.barricade) break;
        move(board.Index(x, at), board.Index(x, at - 1));
        --at;
      }
    }
  }
  return origin;
}
