// The turn's rules on plain boards, the same the grid plays and the skilled
// bot looks ahead with: the cluster a tap takes, whether it is taken at all,
// the chains of fire, lightning and ice step by step, the re-pack and the
// blows that follow.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "grid/Elimination.h"
#include "grid/RulesBoard.h"
#include "grid/TurnRules.h"
#include "support/ColourLetters.h"

namespace {

using Rows = std::vector<std::string>;

// Boards from rows of space-separated cells, the first row next to the
// castle (y = Height - 1):
//   .  empty        R B G P Y  a regular enemy of that colour
//   F  fire         I  ice        ?  an enemy not known yet (?R: whatever
//                                    colour it may show, it stays unknown)
//   LR, LB …  a lightning enemy of the colour;  VR, VB …  a viking
//   #N  a barricade of N points
// A trailing * freezes the cell ("R*").

RulesBoard Board(const Rows& rows) {
  std::vector<std::vector<std::string>> tokens;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    tokens.emplace_back();
    for (std::string t; in >> t;) tokens.back().push_back(t);
  }
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(tokens.front().size());
  RulesBoard board(w, h);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      std::string t = tokens[static_cast<size_t>(r)].at(static_cast<size_t>(x));
      RulesBoard::Cell& c = board.At(x, h - 1 - r);
      if (t.back() == '*') {
        c.frozen = true;
        t.pop_back();
      }
      if (t == ".") continue;
      if (t[0] == '#') {
        c.barricade = std::stoi(t.substr(1));
        continue;
      }
      c.enemy = true;
      if (t == "F") {
        c.type = EnemyType::Fire;
      } else if (t == "I") {
        c.type = EnemyType::Ice;
      } else if (t[0] == '?') {
        c.unknown = true;
        if (t.size() > 1) c.color = testsupport::ColourOfLetter(t[1]);
      } else if (t.size() == 2 && (t[0] == 'L' || t[0] == 'V')) {
        c.type = t[0] == 'L' ? EnemyType::Lighting : EnemyType::Viking;
        c.color = testsupport::ColourOfLetter(t[1]);
      } else {
        c.color = testsupport::ColourOfLetter(t[0]);
      }
    }
  return board;
}

// The board back in the same words.
Rows Text(const RulesBoard& board) {
  Rows rows;
  for (int y = board.Height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < board.Width(); ++x) {
      const RulesBoard::Cell& c = board.At(x, y);
      std::string t = ".";
      if (c.barricade > 0) {
        t = "#" + std::to_string(c.barricade);
      } else if (c.enemy && c.unknown) {
        t = "?";
      } else if (c.enemy) {
        switch (c.type) {
          case EnemyType::Fire:
            t = "F";
            break;
          case EnemyType::Ice:
            t = "I";
            break;
          case EnemyType::Lighting:
            t = std::string("L") + testsupport::LetterOfColour(c.color);
            break;
          case EnemyType::Viking:
            t = std::string("V") + testsupport::LetterOfColour(c.color);
            break;
          default:
            t = std::string(1, testsupport::LetterOfColour(c.color));
        }
      }
      if (c.frozen) t += "*";
      row += (row.empty() ? "" : " ") + t;
    }
    rows.push_back(row);
  }
  return rows;
}

// "x,y x,y …" in list order.
std::string Cells(const RulesBoard& board, const std::vector<int>& cells) {
  std::string out;
  for (int i : cells)
    out += (out.empty() ? "" : " ") + std::to_string(board.X(i)) + "," + std::to_string(board.Y(i));
  return out;
}

TEST(TurnRulesTest, TheClusterOfATapAndWhetherTheTapIsTaken) {
  struct Case {
    const char* what;
    Rows rows;
    int x, y;
    const char* cluster;
    bool accepted;
  };
  const Case cases[] = {
      {"a lone enemy is a cluster of one and refused", {"B R B", "B B B"}, 1, 1, "1,1", false},
      // Depth first: left, right, below, above, each explored fully.
      {"fill order", {"R R .", "R R R", ". R ."}, 1, 1, "1,1 0,1 0,2 1,2 2,1 1,0", true},
      {"fire and ice join whatever their colour but stop the fill",
       {"R F R", "B R B", "R I R"},
       1,
       1,
       "1,1 1,0 1,2",
       true},
      {"a lightning enemy extends its own colour", {"R LR R", "B B B"}, 0, 1, "0,1 1,1 2,1", true},
      {"a lightning enemy of another colour is not taken",
       {"R LB R", "R B B"},
       0,
       1,
       "0,1 0,0",
       true},
      {"vikings join and extend their colour", {"VR R", "B VR"}, 1, 1, "1,1 0,1 1,0", true},
      {"a lone viking is refused", {"VR B", "B R"}, 0, 1, "0,1", false},
      {"frozen enemies of the colour join, but a frozen one is not tapped",
       {"R* R*", "B R"},
       1,
       0,
       "1,0 1,1 0,1",
       true},
      {"a tap on a frozen enemy is refused", {"R* R", "B B"}, 0, 1, "0,1 1,1", false},
      {"a lone fire enemy goes off", {"R R", "F R"}, 0, 0, "0,0", true},
      {"a lone lightning enemy goes off", {"B R", "LY R"}, 0, 0, "0,0", true},
      {"unknown enemies join nothing", {"R ?R", "R ?R"}, 0, 0, "0,0 0,1", true},
      {"a tap on an unknown enemy is refused", {"? ?", "R R"}, 0, 1, "", false},
      {"an empty cell takes nothing", {". R", "R R"}, 0, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RulesBoard board = Board(c.rows);
    const int tapped = board.Index(c.x, c.y);
    EXPECT_EQ(Cells(board, TurnRules::Cluster(board, tapped)), c.cluster);
    EXPECT_EQ(TurnRules::Accepts(board, tapped), c.accepted);
  }
}

// A board without a move waits for a tap that never comes: the game must
// find it to give the player a way on.
TEST(TurnRulesTest, WhetherAnyCellTakesATap) {
  struct Case {
    const char* what;
    Rows rows;
    bool move;
  };
  const Case cases[] = {
      {"lone enemies, vikings among them, apart", {"R . B . #2", ". VG . Y .", "B . R . G"}, false},
      {"every cell taken, no two neighbours alike", {"R B R", "B VR B", "R B R"}, false},
      {"one pair", {"R . B . #2", ". G . Y .", "B . R R G"}, true},
      {"a pair of one colour, one of them a viking", {"R . B", "VB . .", "B . R"}, true},
      {"a lone modifier", {"R . B", ". LG .", "B . R"}, true},
      {"a frozen pair", {"R* R*", ". B"}, false},
      {"a frozen lone modifier", {"R . B", ". F* .", "B . R"}, false},
      {"a pair half frozen", {"R* R", ". B"}, true},
      {"a pair of enemies not known yet", {"?R ?R", ". B"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TurnRules::AnyAccepted(Board(c.rows)), c.move);
  }
  // Only a cell the player can reach counts.
  const RulesBoard pair = Board({"R R", "B G"});
  EXPECT_TRUE(TurnRules::AnyAccepted(pair, [&pair](int cell) { return pair.X(cell) == 1; }));
  EXPECT_FALSE(TurnRules::AnyAccepted(pair, [&pair](int cell) { return pair.Y(cell) == 0; }));
}

TEST(TurnRulesTest, ListedCellsAreTakenAlready) {
  const RulesBoard board = Board({"R R R", "R . R"});
  // (2,1) was listed already: the fill does not pass through it to (2,0).
  std::vector<int> listed = {board.Index(2, 1)};
  TurnRules::Cluster(board, board.Index(0, 1), MatColor::Red, listed);
  EXPECT_EQ(Cells(board, listed), "2,1 0,1 1,1 0,0");

  const RulesBoard fires = Board({"R B* I", "F . VG", "LR Y P"});
  struct Case {
    const char* what;
    int x, y;
    std::vector<int> listed;
    const char* cells;
  };
  const Case cases[] = {
      {"fire in the centre: x outer, y inner, any kind, frozen or not",
       1,
       1,
       {},
       "0,0 0,1 0,2 1,0 1,2 2,0 2,1 2,2"},
      {"a corner: the empty cell skipped", 0, 0, {}, "0,1 1,0"},
      {"the other corner", 0, 2, {}, "0,1 1,2"},
      {"a listed neighbour is not repeated", 0, 1, {fires.Index(1, 2)}, "1,2 0,0 0,2 1,0"},
      {"a listed fire adds nothing", 0, 1, {fires.Index(0, 1)}, "0,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> cells = c.listed;
    TurnRules::FireCluster(fires, fires.Index(c.x, c.y), cells);
    EXPECT_EQ(Cells(fires, cells), c.cells);
  }

  // Lightning: every other enemy of its colour in grid order, frozen or
  // viking, none twice and none unknown.
  const RulesBoard lit = Board({"R* B VR", "LR R ?R", "F R B"});
  listed = {lit.Index(1, 0)};
  TurnRules::LightningCluster(lit, lit.Index(0, 1), MatColor::Red, listed);
  EXPECT_EQ(Cells(lit, listed), "1,0 0,2 1,1 2,2");
}

TEST(TurnRulesTest, ModifiersLeaveTheClusterKeepingBothOrders) {
  const RulesBoard board = Board({"R F . I LR R", "F I LB . . ."});
  auto at = [&board](int x, int y) { return board.Index(x, y); };
  std::vector<int> cluster = {at(0, 1), at(1, 1), at(2, 1), at(3, 1), at(4, 1), at(5, 1)};
  std::vector<int> fire = {at(0, 0)}, lightning = {at(2, 0)}, ice = {at(1, 0)};
  TurnRules::SplitModifiers(board, cluster, fire, lightning, ice);
  EXPECT_EQ(Cells(board, cluster), "0,1 2,1 5,1");  // the empty cell stays
  EXPECT_EQ(Cells(board, fire), "0,0 1,1");
  EXPECT_EQ(Cells(board, lightning), "2,0 4,1");
  EXPECT_EQ(Cells(board, ice), "1,0 3,1");

  // Into lists that already hold cells; a cluster of modifiers only empties.
  cluster = {at(1, 0), at(0, 0)};
  fire.clear();
  ice.clear();
  TurnRules::SplitModifiers(board, cluster, fire, lightning, ice);
  EXPECT_TRUE(cluster.empty());
  EXPECT_EQ(Cells(board, ice), "1,0");
  EXPECT_EQ(Cells(board, fire), "0,0");
  EXPECT_EQ(Cells(board, lightning), "2,0 4,1");
}

// One tap's whole elimination: what falls, what each chain step adds, the
// counts the turn reports and the board it leaves before the re-pack.
TEST(TurnRulesTest, TheEliminationChainsStepByStep) {
  struct Case {
    const char* what;
    Rows rows;
    int x, y;
    int defeated, helmets, steps;
    Rows after;
  };
  const Case cases[] = {
      {"a cluster falls", {"R R B", "B R B"}, 0, 1, 3, 0, 0, {". . B", "B . B"}},
      {"a viking in it loses its helmet and stays",
       {"R VR B", "B R B"},
       0,
       1,
       2,
       1,
       0,
       {". R B", "B . B"}},
      {"fire takes all around it, its colour or not, and the helmet of a viking",
       {"B Y G", "R F VB", "R G P"},
       0,
       1,
       8,
       1,
       1,
       {". . .", ". . B", ". . ."}},
      {"a fire reached by a fire goes off a step later",
       {"B B B B", "R F G .", "R B F B", "Y Y Y Y"},
       0,
       2,
       // The tap takes two reds and the fire; the first fire takes the six
       // around it, the second fire among them, which takes the four it
       // still finds around it one step later.
       13,
       0,
       2,
       {". . . B", ". . . .", ". . . .", "Y . . ."}},
      {"lightning takes every enemy of its colour, wherever it stands",
       {"B Y B", "R LB R", "B . ?"},
       1,
       1,
       4,
       0,
       1,
       {". Y .", "R . R", ". . ?"}},
      {"lightning reached by fire goes off in the same step",
       {"Y F R", "Y LG .", "G . G"},
       0,
       2,
       7,
       0,
       1,
       {". . .", ". . .", ". . ."}},
      {"ice freezes every enemy of its column, the previous freeze ends",
       {"B B R*", "I B R", "Y G Y"},
       1,
       1,
       // The tap takes the three blues and the ice; the red thaws as they
       // fall. The ice freezes its column, its own cell with it, which stays
       // frozen once it is gone.
       4,
       0,
       1,
       {". . R", ".* . R", "Y* G Y"}},
      {"a lone enemy is refused and nothing changes",
       {"R B", "B R"},
       0,
       1,
       0,
       0,
       0,
       {"R B", "B R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesBoard board = Board(c.rows);
    Elimination turn(board, board.Index(c.x, c.y));
    turn.Run();
    EXPECT_EQ(turn.Defeated(), c.defeated);
    EXPECT_EQ(turn.Helmets(), c.helmets);
    EXPECT_EQ(turn.ChainSteps(), c.steps);
    EXPECT_EQ(Text(board), c.after);
  }
}

// What each part reports is what the grid shows: the order of the
// explosions and of the enemies they take.
TEST(TurnRulesTest, EachPartReportsWhatGoesOffAndWhatFalls) {
  RulesBoard board = Board({"B B LR", "F R* R", "VR R R"});
  auto at = [&board](int x, int y) { return board.Index(x, y); };
  Elimination turn(board, at(1, 0));
  ASSERT_FALSE(turn.IsRefused());
  EXPECT_EQ(Cells(board, turn.Cluster()), "1,0 0,0 0,1 2,0 2,1 1,1 2,2");

  const Elimination::Opening opening = turn.Open();
  std::string hits;
  for (const Elimination::Hit& h : opening.hits)
    hits += Cells(board, {h.cell}) + (h.helmet ? "(helmet) " : " ");
  // The fire and the lightning are primed, not taken; the frozen red falls too.
  EXPECT_EQ(hits, "1,0 0,0(helmet) 2,0 2,1 1,1 ");
  EXPECT_EQ(Cells(board, opening.thawed), "1,1");
  ASSERT_TRUE(turn.IsChaining());

  const Elimination::Step step = turn.NextStep();
  EXPECT_EQ(Cells(board, step.fires), "0,1");
  hits.clear();
  for (const Elimination::Hit& h : step.burnt) hits += Cells(board, {h.cell}) + " ";
  // Around the fire: the viking, now an ordinary red, and the blue above it.
  EXPECT_EQ(hits, "0,0 0,2 1,2 ");
  EXPECT_EQ(Cells(board, step.lightnings), "2,2");
  EXPECT_TRUE(step.struck.empty());  // no red left for it
  EXPECT_FALSE(turn.IsChaining());
  EXPECT_EQ(turn.Defeated(), 9);
  EXPECT_EQ(turn.Helmets(), 1);
  EXPECT_EQ(Text(board), (Rows{". . .", ". . .", ". . ."}));
}

TEST(TurnRulesTest, TheRepackMarchesForwardThenClosesUpToTheMarchRow) {
  struct Case {
    const char* what;
    Rows rows;
    int march;
    Rows after;
    const char* from;  // the cell each enemy came from, in grid order
  };
  const Case cases[] = {
      {"a gap closes, the run starts at the march row",
       {"R", ".", "B", ".", "G", "."},
       1,
       {".", ".", "R", "B", "G", "."},
       "0,1 0,3 0,5"},
      {"forward by at most the march length",
       {".", ".", ".", ".", "R", "B"},
       2,
       {".", ".", "R", "B", ".", "."},
       "0,0 0,1"},
      {"a frozen enemy stays put while the others close up",
       {".", "R*", ".", "B", ".", "."},
       1,
       {".", "R*", ".", ".", "B", "."},
       "0,2 0,4"},
      {"a frozen enemy blocks the march of the one behind",
       {".", "R*", "B", "."},
       2,
       {".", "R*", "B", "."},
       "0,1 0,2"},
      {"a barricade blocks and never takes an enemy",
       {".", "#2", "R", ".", "B", "."},
       1,
       {".", "#2", ".", "R", "B", "."},
       "0,1 0,3"},
      {"columns move on their own; an unknown enemy walks too",
       {". .", "R .", ". ?", ". ."},
       1,
       {". .", ". .", "R ?", ". ."},
       "0,2 1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesBoard board = Board(c.rows);
    const std::vector<int> origin = TurnRules::Repack(board, c.march);
    EXPECT_EQ(Text(board), c.after);
    std::vector<int> from;
    for (int i = 0; i < board.Size(); ++i) {
      EXPECT_EQ(origin[static_cast<size_t>(i)] >= 0, board[i].enemy) << "cell " << i;
      if (origin[static_cast<size_t>(i)] >= 0) from.push_back(origin[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Cells(board, from), c.from);
  }
}

TEST(TurnRulesTest, TheMarchMakesUpWhatTheTallestColumnLacks) {
  struct Case {
    Rows rows;
    int startHeight;
    int march;
  };
  const Case cases[] = {
      {{"R .", "R B", ". B", ". ."}, 4, 2},
      {{"R .", "R B", "R B", ". ."}, 4, 1},
      {{"R .", "R B", "R B", "R B"}, 3, 1},  // at least one row
      {{". .", ". .", ". .", ". ."}, 3, 3},
  };
  for (const Case& c : cases) {
    const RulesBoard board = Board(c.rows);
    EXPECT_EQ(TurnRules::MarchLength(board, c.startHeight), c.march) << Text(board)[0];
  }
}

TEST(TurnRulesTest, StandingEnemiesStrikeTheCastleOrTheBarricadeBeforeThem) {
  const RulesBoard board = Board({"R B* G . Y", "#1 . B R .", "B . . . ."});
  auto at = [&board](int x, int y) { return board.Index(x, y); };
  const int walking = at(4, 2);  // still on its way to its cell
  std::string blows;
  TurnRules::Blows(
      board, [walking](int cell) { return cell != walking; },
      [&](int attacker, int barricade) {
        blows += Cells(board, {attacker}) + ">" +
                 (barricade < 0 ? std::string("castle") : Cells(board, {barricade})) + " ";
      });
  // Grid order; the frozen blue and the walking yellow do not strike, nor
  // do those with an empty cell or an enemy before them.
  EXPECT_EQ(blows, "0,0>0,1 0,2>castle 2,2>castle ");
}

}  // namespace
