#include "app/bots/LookAhead.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

#include "grid/TurnRules.h"

namespace {

// Weights of one turn's outcome, in points.
constexpr double PER_ENEMY_NEEDED = 10;   // an enemy the level still asks for
constexpr double PER_ENEMY_EXTRA = 2;     // one more, which still clears the board
constexpr double PER_HELMET_NEEDED = 14;  // a helmet towards the vikings to defeat
constexpr double PER_HELMET_EXTRA = 4;    // a viking back to an ordinary enemy
constexpr double PER_MODIFIER_MADE = 6;
constexpr double PER_CASTLE_HIT = 60;
constexpr double PER_BARRICADE_HIT = 4;
// What the board left after the look-ahead promises.
constexpr double PER_FRONT_ROW_ENEMY = 45;  // strikes next turn unless taken
constexpr double PER_MODIFIER_ON_BOARD = 3;
// A win sooner is worth more than a win later.
constexpr double WIN_LATER = 1000;

double TurnValue(const BoardModel& before, const BoardModel::TurnResult& r,
                 const BoardModel& after) {
  if (r.won) return LookAhead::WIN;
  if (after.CastleHP <= 0) return LookAhead::LOSS;
  const double needed = std::max(before.EnemiesLeft, 0);
  const double helmetsNeeded = std::max(before.VikingsLeft, 0);
  double v = PER_ENEMY_NEEDED * std::min<double>(r.defeated, needed) +
             PER_ENEMY_EXTRA * std::max<double>(r.defeated - needed, 0) +
             PER_HELMET_NEEDED * std::min<double>(r.helmets, helmetsNeeded) +
             PER_HELMET_EXTRA * std::max<double>(r.helmets - helmetsNeeded, 0);
  if (r.modifierMade) v += PER_MODIFIER_MADE;
  v -= PER_CASTLE_HIT * r.castleHits + PER_BARRICADE_HIT * r.barricadeHits;
  return v;
}

double BoardValue(const BoardModel& board) {
  double v = -PER_FRONT_ROW_ENEMY * board.FrontRowThreat();
  for (int x = 0; x < board.Width(); ++x)
    for (int y = 0; y < board.Height(); ++y) {
      const BoardModel::Cell& c = board.At(x, y);
      if (c.enemy && !c.unknown && TurnRules::IsModifier(c.type)) v += PER_MODIFIER_ON_BOARD;
    }
  return v;
}

// One cell per distinct cluster: taps on any cell of a cluster play the same turn.
std::vector<int> DistinctTaps(const BoardModel& board, const std::vector<int>& cells) {
  std::vector<int> taps;
  std::vector<std::vector<int>> seen;
  for (int i : cells) {
    const int x = i / board.Height(), y = i % board.Height();
    if (!board.Accepts(x, y)) continue;
    std::vector<int> cluster = board.Cluster(x, y);
    std::sort(cluster.begin(), cluster.end());
    if (std::find(seen.begin(), seen.end(), cluster) != seen.end()) continue;
    seen.push_back(std::move(cluster));
    taps.push_back(i);
  }
  return taps;
}

std::vector<int> AllCells(const BoardModel& board) {
  std::vector<int> cells(static_cast<size_t>(board.Width() * board.Height()));
  std::iota(cells.begin(), cells.end(), 0);
  return cells;
}

}  // namespace

double LookAhead::Score(const BoardModel& board, int x, int y) {
  if (!board.Accepts(x, y)) return -std::numeric_limits<double>::infinity();
  BoardModel first = board;
  const BoardModel::TurnResult r1 = first.Tap(x, y);
  const double v1 = TurnValue(board, r1, first);
  if (r1.won || v1 <= LOSS) return v1;
  double bestReply = BoardValue(first);
  bool replied = false;
  for (int j : DistinctTaps(first, AllCells(first))) {
    BoardModel second = first;
    const BoardModel::TurnResult r2 = second.Tap(j / first.Height(), j % first.Height());
    double v2 = TurnValue(first, r2, second);
    if (r2.won)
      v2 -= WIN_LATER;
    else if (v2 > LOSS)
      v2 += BoardValue(second);
    if (!replied || v2 > bestReply) bestReply = v2;
    replied = true;
  }
  if (bestReply >= WIN - WIN_LATER || bestReply <= LOSS) return bestReply;
  return v1 + bestReply;
}

std::vector<int> LookAhead::Rank(const BoardModel& board, const std::vector<int>& tappable) {
  // Taps on one cluster score alike: each cluster is played once.
  std::map<std::vector<int>, double> byCluster;
  std::vector<std::pair<int, double>> scored;
  for (int i : tappable) {
    const int x = i / board.Height(), y = i % board.Height();
    std::vector<int> cluster = board.Cluster(x, y);
    std::sort(cluster.begin(), cluster.end());
    auto known = byCluster.find(cluster);
    const double s =
        known != byCluster.end() ? known->second : (byCluster[cluster] = Score(board, x, y));
    scored.emplace_back(i, s);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<int> ranked;
  ranked.reserve(scored.size());
  for (const auto& s : scored) ranked.push_back(s.first);
  return ranked;
}
