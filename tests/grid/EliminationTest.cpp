// The turn of one tap on the Main scene, through the pointer, the ray and
// OnTap: refused lone taps, the order of a turn, the chains of fire,
// lightning and ice, vikings losing their helmets, the re-pack of a column,
// and the reward modifier.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "grid/ArrowsManager.h"
#include "platform/time/Time.h"
#include "support/TurnHarness.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;
using Journal = std::vector<std::string>;

struct Cell {
  int x, y;
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// Every enemy on the grid by its cell, to see later which of them are gone.
std::map<Cell, engine::Weak<Enemy>> EnemiesByCell(GridManager& grid) {
  std::map<Cell, engine::Weak<Enemy>> out;
  for (GridNode* n : grid.GridToList())
    if (n->Enemy) out[{n->X, n->Y}] = engine::Weak<Enemy>(n->Enemy);
  return out;
}

// The journal from the first OnCombo on: what the turn reported.
Journal FromCombo(const Journal& journal) {
  for (size_t i = 0; i < journal.size(); ++i)
    if (journal[i].rfind("OnCombo:", 0) == 0)
      return Journal(journal.begin() + static_cast<long>(i), journal.end());
  return {};
}

class EliminationTest : public ::testing::Test {
 protected:
  // A 5 x 7 board, formation 3 rows high, resumed from the rows given.
  void Resume(const Rows& rows, int level = 2, bool modIntroduced = true) {
    h.WriteProgress(TurnHarness::Resume(level, "Board", rows, 10, 50, 5, modIntroduced));
    h.Start();
    ASSERT_TRUE(h.Settle());
    h.journal.clear();
  }
  // Taps, then lets the whole turn (arrows, chain, advance, wave) settle.
  bool Turn(int x, int y) {
    const bool started = h.TapCell(x, y);
    EXPECT_TRUE(h.Settle());
    return started;
  }
  int Modifiers() {
    int n = 0;
    for (GridNode* node : h.Grid().GridToList())
      n += node->Enemy && node->Enemy->Type != EnemyType::Regular &&
           node->Enemy->Type != EnemyType::Viking;
    return n;
  }

  TurnHarness h;
  int board = h.AddLevel("Board", 5, 7, 3);
};

const Rows kLoners = {
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    "nr .. .. .. ..",  //
    "nb nb .. vy ..",
};

// A lone regular or viking enemy, or an enemy still in its queue, starts
// nothing: no lock, no arrows, no report, the board as it was.
TEST_F(EliminationTest, LoneRegularAndVikingEnemiesAndQueuedOnesAreRefused) {
  Resume(kLoners);
  const std::string before = h.Board();
  struct Case {
    const char* what;
    Enemy* enemy;
  } cases[] = {
      {"lone red regular", h.Grid().Grid(0, 1)->Enemy},
      {"lone yellow viking", h.Grid().Grid(3, 0)->Enemy},
      {"head of the first queue", h.Enemies().WaitQueues[0][0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto point = AutoPlayer::AimAt(*c.enemy, h.content->Gameplay->InputLayerMask);
    ASSERT_TRUE(point.has_value());
    int taps = 0;
    Messenger::AddListener<Message::OnTap>(
        &taps, [&taps](Enemy*) { ++taps; }, 200);
    h.Runner().Tap(*point);
    h.Frames(30);
    Messenger::RemoveListener<Message::OnTap>(&taps, [](Enemy*) {});
    EXPECT_EQ(taps, 1) << "the tap reached the enemy";
    EXPECT_TRUE(h.journal.empty()) << ::testing::PrintToString(h.journal);
    EXPECT_TRUE(h.Level().ArrowsManager->ShootingComplete());
    EXPECT_TRUE(h.Input().InputEnabled());
    EXPECT_EQ(h.Board(), before);
  }
  EXPECT_EQ(h.Watch().Turns(), 0);
}

// Input locks in the tap's frame, one arrow per cell flies, the enemies fall
// when the volley lands, then the report, the attack, the advance and the wave.
TEST_F(EliminationTest, AnAcceptedTapLocksShootsRemovesReportsAndSendsTheEnemiesForward) {
  Resume(kLoners);
  std::map<Cell, engine::Weak<Enemy>> enemies = EnemiesByCell(h.Grid());
  auto alive = [&enemies](int x, int y) { return static_cast<bool>(enemies[Cell{x, y}]); };
  ASSERT_TRUE(h.TapCell(0, 0));
  EXPECT_EQ(h.journal, (Journal{"LockInput:true"}));
  EXPECT_FALSE(h.Input().InputEnabled());
  EXPECT_FALSE(h.Level().ArrowsManager->ShootingComplete());
  EXPECT_TRUE(alive(0, 0) && alive(1, 0)) << "still standing while the arrows fly";

  ASSERT_TRUE(h.Runner().RunUntil([&] { return !alive(0, 0); }, 120));
  EXPECT_FALSE(alive(1, 0));
  EXPECT_TRUE(alive(0, 1) && alive(3, 0));
  // One column still holds an enemy, so the formation of 3 moves 2 rows.
  EXPECT_EQ(FromCombo(h.journal),
            (Journal{"OnCombo:2,0", "AttackCastle:0", "EnemiesApproach:2", "LockInput:true"}));
  ASSERT_TRUE(h.Settle());
  EXPECT_EQ(h.Count("LockInput:false"), 2) << "one release per queue";
  EXPECT_EQ(h.Level().EnemiesLeft, 48);
  EXPECT_EQ(h.Watch().Turns(), 1);
}

struct ChainCase {
  const char* what;
  Rows rows;
  Cell tap;
  const char* combo;
  std::vector<Cell> survivors;
};

// Which enemies a tap takes with it, and what the turn reports. Rows from the
// castle side (y = 6) down to y = 0.
TEST_F(EliminationTest, FireLightningAndVikingsWidenOrLimitWhatATapTakes) {
  const ChainCase cases[] = {
      {"a lone fire enemy blows up its eight neighbours; the viking only loses its helmet",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. nr vb nb ..", ".. nb f- nr ..",
        ".. nr nb nr ..", ".. .. .. .. ny"},
       {2, 2},
       "OnCombo:8,1",
       {{2, 3}, {4, 0}}},
      {"a fire enemy caught in a blast goes off one step later",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. nr ..", ".. .. f- .. ..",
        ".. f- nb .. ..", ".. .. .. .. ny"},
       {1, 1},
       "OnCombo:4,0",
       {{4, 0}}},
      {"of two fire enemies in the tapped cluster the second adds no neighbours but still explodes",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. ny .. ..",
        "nb f- .. .. ..", "f- nr .. .. .."},
       {1, 0},
       "OnCombo:4,0",
       {{2, 2}}},
      {"a red lightning enemy in the cluster takes every red enemy on the grid",
       {"nr .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. nr .. ..",
        ".. .. .. .. ..", "nr lr .. nb nr"},
       {0, 0},
       "OnCombo:5,0",
       {{3, 0}}},
      {"a blue lightning enemy beside a red cluster stays out of it",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        "nb .. .. .. ..", "nr nr lb .. .."},
       {0, 0},
       "OnCombo:2,0",
       {{0, 1}, {2, 0}}},
      {"vikings in a cluster lose their helmets and stay",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        ".. vb .. .. ..", "nb vb nb .. .."},
       {0, 0},
       "OnCombo:2,2",
       {{1, 0}, {1, 1}}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    Resume(c.rows);
    std::map<Cell, engine::Weak<Enemy>> enemies = EnemiesByCell(h.Grid());
    ASSERT_TRUE(h.TapCell(c.tap.x, c.tap.y));
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.Count(c.combo), 1) << ::testing::PrintToString(h.journal);
    for (auto& entry : enemies) {
      // Named, not bound: clang 14 cannot capture a structured binding.
      const Cell& cell = entry.first;
      engine::Weak<Enemy>& enemy = entry.second;
      const bool survives =
          std::find_if(c.survivors.begin(), c.survivors.end(), [&](const Cell& s) {
            return s.x == cell.x && s.y == cell.y;
          }) != c.survivors.end();
      EXPECT_EQ(static_cast<bool>(enemy), survives) << "(" << cell.x << ", " << cell.y << ")";
      if (survives && enemy) {
        EXPECT_NE(enemy->Type, EnemyType::Viking) << "no helmet survives a hit";
      }
    }
  }
}

// The second blast comes one chain step (0.1 s) after the first.
TEST_F(EliminationTest, EachGenerationOfTriggeredModifiersWaitsOneChainStep) {
  Resume({".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. nr ..", ".. .. f- .. ..",
          ".. f- nb .. ..", ".. .. .. .. .."});
  engine::Weak<Enemy> first(h.Grid().Grid(2, 1)->Enemy), second(h.Grid().Grid(3, 3)->Enemy);
  ASSERT_TRUE(h.TapCell(1, 1));
  ASSERT_TRUE(h.Runner().RunUntil([&] { return !first; }, 120));
  const double firstBlast = engine::Time::Now();
  EXPECT_TRUE(second);
  ASSERT_TRUE(h.Runner().RunUntil([&] { return !second; }, 120));
  EXPECT_NEAR(engine::Time::Now() - firstBlast, 0.1, 1.5 / 60);
}

// A grid built anew while a turn runs (a level started meanwhile) ends that
// turn where it stands: it reports nothing and leaves the new cells alone.
TEST_F(EliminationTest, ANewGridCutsTheRunningTurnShort) {
  Resume({".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. nr ..", ".. .. f- .. ..",
          ".. f- nb .. ..", ".. .. .. .. .."});
  engine::Weak<Enemy> first(h.Grid().Grid(2, 1)->Enemy);
  ASSERT_TRUE(h.TapCell(1, 1));
  ASSERT_TRUE(h.Runner().RunUntil([&] { return !first; }, 120));
  h.Grid().StartTutorial();
  h.Seconds(1.0);
  EXPECT_TRUE(FromCombo(h.journal).empty()) << ::testing::PrintToString(h.journal);
  for (GridNode* n : h.Grid().GridToList())
    EXPECT_TRUE(!n->Enemy && !n->Frozen) << "(" << n->X << ", " << n->Y << ")";
}

// The ice enemy freezes its column: the frozen enemies stay put, a tap on one
// of them is ignored, a neighbour of their colour still takes them, and the
// freeze ends when the next accepted tap's arrows land.
TEST_F(EliminationTest, IceFreezesItsColumnUntilTheNextTapLands) {
  Resume({".. .. .. .. ..", ".. .. .. .. ..", ".. ny .. .. ..", ".. .. .. .. ..", ".. nr nr .. ..",
          ".. .. nb .. ..", "nb i- .. nb nb"});
  engine::Weak<Enemy> red(h.Grid().Grid(1, 2)->Enemy), yellow(h.Grid().Grid(1, 4)->Enemy);
  ASSERT_TRUE(Turn(0, 0));
  EXPECT_EQ(h.Count("OnCombo:2,0"), 1);
  GridManager& grid = h.Grid();
  EXPECT_TRUE(grid.Grid(1, 0)->Frozen && !grid.Grid(1, 0)->Enemy)
      << "the ice enemy's own cell stays frozen";
  EXPECT_TRUE(grid.Grid(1, 2)->Frozen && grid.Grid(1, 2)->Enemy == red.Get())
      << "frozen enemies do not march";
  EXPECT_TRUE(grid.Grid(1, 4)->Frozen && grid.Grid(1, 4)->Enemy == yellow.Get());
  EXPECT_FALSE(grid.Grid(1, 1)->Frozen) << "empty cells of the column are not frozen";
  EXPECT_EQ(BoardDump::Cell(*grid.Grid(1, 0)), "..*");
  EXPECT_EQ(BoardDump::Cell(*grid.Grid(1, 2)), "nr*");
  EXPECT_FALSE(grid.Grid(1, 1)->Enemy) << "the wave does not fill behind a frozen cell";

  h.journal.clear();
  EXPECT_FALSE(h.TapCell(1, 2)) << "a frozen enemy ignores its tap";
  EXPECT_TRUE(h.journal.empty());

  // The column beside it closed up to the same rows: its red enemy takes the frozen red one along.
  ASSERT_NE(grid.Grid(2, 2)->Enemy, nullptr) << h.Board();
  ASSERT_EQ(grid.Grid(2, 2)->Enemy->Color, MatColor::Red) << h.Board();
  ASSERT_TRUE(Turn(2, 2));
  EXPECT_FALSE(red);
  EXPECT_TRUE(yellow);
  for (GridNode* n : grid.GridToList())
    EXPECT_FALSE(n->Frozen) << "(" << n->X << ", " << n->Y << ")";
}

struct RepackCase {
  int march;
  const char* before;  // rows from y = 0 upwards: a letter an enemy, - empty, # a barricade, *
                       // frozen and empty
  const char* after;
  const char* frozen;  // letters of frozen enemies
};

// The re-pack of one column of 8 cells.
TEST_F(EliminationTest, TheRepackMovesAColumnForwardThenCloseUpToTheMarchRow) {
  const RepackCase cases[] = {
      {1, "AB-C----", "-ABC----", ""},  {1, "A-CD----", "-ACD----", ""},
      {1, "ABCD----", "-ABCD---", ""},  {2, "---D----", "--D-----", ""},
      {2, "------GH", "--GH----", ""},  {2, "ABC-#---", "-ABC#---", ""},
      {1, "A-F-C---", "-AFC----", "F"}, {1, "A-*-C---", "-A*C----", ""},
      {3, "ABCDEFGH", "ABCDEFGH", ""},  {1, "-------H", "-H------", ""},
      {4, "A-------", "----A---", ""},  {2, "AB-----#", "--AB---#", ""},
  };
  h.AddLevel("Column", 1, 8, 3);
  for (const RepackCase& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " by " + std::to_string(c.march));
    Rows rows;
    for (int y = 7; y >= 0; --y) {
      const char ch = c.before[y];
      rows.push_back(ch == '#' ? "#3" : (ch == '-' || ch == '*') ? ".." : "nb");
    }
    h.WriteProgress(TurnHarness::Resume(2, "Column", rows));
    h.Start();
    GridManager& grid = h.Grid();
    std::map<Enemy*, char> letter;
    for (int y = 0; y < 8; ++y) {
      const char ch = c.before[y];
      if (ch == '*' || std::string(c.frozen).find(ch) != std::string::npos)
        grid.Grid(0, y)->Frozen = true;
      if (Enemy* e = grid.Grid(0, y)->Enemy) letter[e] = ch;
    }
    grid.UpdateGrid(c.march);
    std::string after;
    for (int y = 0; y < 8; ++y) {
      GridNode* n = grid.Grid(0, y);
      after += n->Enemy ? letter[n->Enemy] : n->Barricade ? '#' : (n->Frozen ? '*' : '-');
    }
    EXPECT_EQ(after, c.after);
  }
}

struct RewardCase {
  const char* what;
  int minCombo;
  int level;
  bool modIntroduced;
  Rows rows;
  Cell tap;
  int modifiersAfter;
  bool secondTutorial;
};

// A big combo turns a random regular enemy into a modifier: at the threshold
// without a chain, or from a combo of 3 while the modifiers are new; never on
// the first level; only lightning on the second.
TEST_F(EliminationTest, ABigComboMayTurnARandomEnemyIntoAModifier) {
  const Rows four = {"nr .. nr .. nr", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
                     ".. .. .. .. ..", ".. .. .. .. ..", "nb nb nb nb .."};
  const Rows blast = {"nr .. nr .. nr", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
                      ".. .. .. .. ..", "nb nb .. .. ..", "f- nb .. .. .."};
  const RewardCase cases[] = {
      {"a combo at the threshold", 4, 2, true, four, {0, 0}, 1, false},
      {"a combo below it", 5, 2, true, four, {0, 0}, 0, false},
      {"the same count after a chain step", 4, 2, true, blast, {0, 0}, 0, false},
      {"after a chain step while the modifiers are new", 4, 2, false, blast, {0, 0}, 1, true},
      {"a combo of 3 while the modifiers are new",
       100,
       2,
       false,
       {"nr .. nr .. nr", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        ".. .. .. .. ..", "nb nb nb .. .."},
       {0, 0},
       1,
       true},
      {"the first level", 1, 0, false, four, {0, 0}, 0, false},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.what);
    h.content->Gameplay->MinComboForModifier = c.minCombo;
    Resume(c.rows, c.level, c.modIntroduced);
    std::vector<engine::Weak<Enemy>> reds;
    for (int x : {0, 2, 4}) reds.emplace_back(h.Grid().Grid(x, 6)->Enemy);
    ASSERT_TRUE(h.TapCell(c.tap.x, c.tap.y));
    ASSERT_TRUE(h.Settle());
    // The wave brings only regular and viking enemies, so every modifier on the grid is the reward.
    EXPECT_EQ(Modifiers(), c.modifiersAfter) << h.Board();
    h.Seconds(1.1);
    EXPECT_EQ(h.Count("ShowSecondTutorial"), c.secondTutorial ? 1 : 0);
  }
}

TEST_F(EliminationTest, OnTheSecondLevelTheRewardIsAlwaysALightningEnemy) {
  h.content->Gameplay->MinComboForModifier = 4;
  for (int run = 0; run < 4; ++run) {
    Resume({"nr .. nr .. nr", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
            ".. .. .. .. ..", ".. .. .. .. ..", "nb nb nb nb .."},
           1);
    ASSERT_TRUE(h.TapCell(0, 0));
    ASSERT_TRUE(h.Settle());
    int lightning = 0;
    for (GridNode* n : h.Grid().GridToList())
      lightning += n->Enemy && n->Enemy->Type == EnemyType::Lighting;
    EXPECT_EQ(lightning, 1);
    EXPECT_EQ(Modifiers(), 1);
  }
}

}  // namespace
