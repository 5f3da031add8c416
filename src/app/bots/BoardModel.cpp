#include "app/bots/BoardModel.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "grid/Barricade.h"
#include "grid/GridManager.h"

namespace {

bool JoinsAnyColour(EnemyType type) { return type == EnemyType::Fire || type == EnemyType::Ice; }

bool IsModifier(EnemyType type) {
  return type == EnemyType::Fire || type == EnemyType::Lighting || type == EnemyType::Ice;
}

bool Listed(const std::vector<int>& list, int index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

BoardModel::BoardModel(int w, int h) : width(w), height(h), cells(size_t(w) * size_t(h)) {}

BoardModel BoardModel::FromGrid(const GridManager& grid, int32_t startHeight, int32_t enemiesLeft,
                                int32_t vikingsLeft, int32_t castleHP,
                                int32_t minComboForModifier) {
  BoardModel board(grid.Width(), grid.Height());
  board.StartHeight = startHeight;
  board.EnemiesLeft = enemiesLeft;
  board.VikingsLeft = vikingsLeft;
  board.CastleHP = castleHP;
  board.MinComboForModifier = minComboForModifier;
  for (int x = 0; x < grid.Width(); ++x) {
    for (int y = 0; y < grid.Height(); ++y) {
      const GridNode* node = grid.Grid(x, y);
      Cell& cell = board.At(x, y);
      cell.frozen = node->Frozen;
      cell.barricade = node->Barricade ? std::max(node->Barricade->HP(), 1) : 0;
      if (const Enemy* e = node->Enemy) {
        cell.enemy = true;
        cell.type = e->Type;
        cell.color = e->Color;
      }
    }
  }
  return board;
}

std::vector<int> BoardModel::Cluster(int x0, int y0) const {
  std::vector<int> visited;
  const Cell& start = At(x0, y0);
  if (!start.enemy || start.unknown) return visited;
  const MatColor color = start.color;
  std::vector<char> seen(cells.size(), 0);
  // Depth first, neighbours left, right, below, above, as the grid fills.
  auto fill = [&](auto&& self, int x, int y) -> void {
    const int i = Index(x, y);
    const Cell& c = cells[i];
    if (seen[i] || !c.enemy || c.unknown) return;
    if (c.color != color && !JoinsAnyColour(c.type)) return;
    seen[i] = 1;
    visited.push_back(i);
    if (JoinsAnyColour(c.type)) return;
    if (x > 0) self(self, x - 1, y);
    if (x < width - 1) self(self, x + 1, y);
    if (y > 0) self(self, x, y - 1);
    if (y < height - 1) self(self, x, y + 1);
  };
  fill(fill, x0, y0);
  return visited;
}

bool BoardModel::Accepts(int x, int y) const {
  const Cell& c = At(x, y);
  if (!c.enemy || c.unknown || c.frozen) return false;
  return IsModifier(c.type) || Cluster(x, y).size() > 1;
}

void BoardModel::Remove(int index, TurnResult& result, std::vector<int>& fire,
                        std::vector<int>& lightning, std::vector<int>& ice) {
  Cell& c = cells[index];
  if (!c.enemy) return;
  if (!c.unknown && IsModifier(c.type)) {
    (c.type == EnemyType::Fire       ? fire
     : c.type == EnemyType::Lighting ? lightning
                                     : ice)
        .push_back(index);
    return;
  }
  if (c.type == EnemyType::Viking) {
    c.type = EnemyType::Regular;
    ++result.helmets;
    return;
  }
  c.enemy = false;
  c.unknown = false;
}

BoardModel::TurnResult BoardModel::Tap(int x, int y) {
  TurnResult result;
  if (!Accepts(x, y)) return result;
  result.accepted = true;
  std::vector<int> regular = Cluster(x, y), fire, lightning, ice;

  // Counts the enemies of `list` that are not vikings, then clears them:
  // modifiers go to their lists for the next step.
  auto clear = [&](std::vector<int>& list) {
    for (int i : list)
      if (cells[i].enemy && cells[i].type != EnemyType::Viking) ++result.defeated;
    for (int i : list) Remove(i, result, fire, lightning, ice);
    list.clear();
  };
  clear(regular);
  // The previous turn's freeze ends when this turn's arrows land.
  for (Cell& c : cells) c.frozen = false;

  while (!fire.empty() || !lightning.empty() || !ice.empty()) {
    ++result.chainSteps;
    std::vector<int> going = std::move(fire);
    fire.clear();
    for (int f : going) {
      if (!cells[f].enemy) continue;
      if (!Listed(regular, f)) {
        const int fx = f / height, fy = f % height;
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int nx = fx + dx, ny = fy + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int n = Index(nx, ny);
            if (cells[n].enemy && !Listed(regular, n)) regular.push_back(n);
          }
      }
      cells[f].enemy = false;
    }
    clear(regular);

    going = std::move(lightning);
    lightning.clear();
    for (int l : going) {
      if (!cells[l].enemy) continue;
      const MatColor color = cells[l].color;
      for (int n = 0; n < static_cast<int>(cells.size()); ++n)
        if (n != l && cells[n].enemy && !cells[n].unknown && cells[n].color == color &&
            !Listed(regular, n))
          regular.push_back(n);
      cells[l].enemy = false;
    }
    clear(regular);

    going = std::move(ice);
    ice.clear();
    for (int i : going) {
      if (!cells[i].enemy) continue;
      const int column = i / height;
      for (int yy = 0; yy < height; ++yy)
        if (At(column, yy).enemy) At(column, yy).frozen = true;
      cells[i].enemy = false;
    }
  }

  result.marchLength = std::max(StartHeight - MaxColumnLength(), 1);
  std::vector<char> moved;
  Repack(result.marchLength, moved);
  result.modifierMade = result.defeated >= MinComboForModifier && result.chainSteps == 0;

  const int32_t enemies = EnemiesLeft - result.defeated;
  const int32_t vikings = VikingsLeft - result.helmets;
  EnemiesLeft = std::max(enemies, 0);
  VikingsLeft = std::max(vikings, 0);
  if (enemies <= 0 && vikings <= 0) {
    result.won = true;
    return result;
  }
  Attack(moved, result);
  Wave(result.marchLength);
  return result;
}

void BoardModel::Repack(int32_t march, std::vector<char>& moved) {
  // Where each cell's enemy stood before the re-pack; one back where it
  // started does not walk, so it still strikes.
  std::vector<int> origin(cells.size());
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) origin[i] = i;
  auto move = [&](int from, int to) {
    cells[to].enemy = true;
    cells[to].type = cells[from].type;
    cells[to].color = cells[from].color;
    cells[to].unknown = cells[from].unknown;
    cells[from].enemy = false;
    cells[from].unknown = false;
    origin[to] = origin[from];
  };
  for (int x = 0; x < width; ++x) {
    for (int y = height - 2; y >= 0; --y) {
      if (!At(x, y).enemy || At(x, y).frozen) continue;
      int at = y;
      for (int step = 0; step < march && at + 1 < height; ++step) {
        const Cell& next = At(x, at + 1);
        if (next.frozen || next.enemy || next.barricade) break;
        move(Index(x, at), Index(x, at + 1));
        ++at;
      }
    }
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (y == march || !At(x, y).enemy || At(x, y).frozen) continue;
      int at = y;
      while (at - 1 >= march) {
        const Cell& behind = At(x, at - 1);
        if (behind.enemy || behind.frozen || behind.barricade) break;
        move(Index(x, at), Index(x, at - 1));
        --at;
      }
    }
  }
  moved.assign(cells.size(), 0);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i)
    moved[i] = cells[i].enemy && origin[i] != i;
}

void BoardModel::Attack(const std::vector<char>& moved, TurnResult& result) {
  std::vector<int> struck;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int i = Index(x, y);
      if (!cells[i].enemy || cells[i].frozen || moved[i]) continue;
      if (y == height - 1) {
        ++result.castleHits;
      } else if (At(x, y + 1).barricade > 0) {
        ++result.barricadeHits;
        struck.push_back(Index(x, y + 1));
      }
    }
  }
  CastleHP -= result.castleHits;
  // The barricades lose their points a moment later, after the wave has chosen its cells.
  pendingBarricadeHits = std::move(struck);
}

void BoardModel::Wave(int32_t rows) {
  for (int x = 0; x < width; ++x) {
    int limit = rows;
    for (int y = 0; y < height; ++y) {
      const Cell& c = At(x, y);
      if (c.enemy || c.barricade || c.frozen) {
        limit = std::min(limit, y);
        break;
      }
    }
    for (int y = 0; y < limit && y < height; ++y) {
      Cell& c = At(x, y);
      c.enemy = true;
      c.unknown = true;
      c.type = EnemyType::Regular;
      c.color = MatColor::None;
    }
  }
  for (int i : pendingBarricadeHits)
    if (cells[i].barricade > 0) --cells[i].barricade;
  pendingBarricadeHits.clear();
}

int32_t BoardModel::MaxColumnLength() const {
  int32_t best = 0;
  for (int x = 0; x < width; ++x) {
    int32_t count = 0;
    for (int y = 0; y < height; ++y)
      if (At(x, y).enemy) ++count;
    best = std::max(best, count);
  }
  return best;
}

int32_t BoardModel::FrontRowThreat() const {
  int32_t threat = 0;
  for (int x = 0; x < width; ++x)
    if (At(x, height - 1).enemy && !At(x, height - 1).frozen) ++threat;
  return threat;
}
