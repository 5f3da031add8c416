// The skilled bot's copy of the board against the game itself: the same board
// is tapped in the copy and in the running game, and the turn's counts, the
// blows to the castle and the board the turn leaves must agree. Both play the
// grid's rules (tests/grid/TurnRulesTest.cpp); what the copy adds of its own
// is held here: the board it reads, who is still walking when the blows fall,
// the barricades' lost points and the next wave. Then the look-ahead's
// choices where the largest cluster is the wrong tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bots/BoardModel.h"
#include "app/bots/LookAhead.h"
#include "grid/Barricade.h"
#include "support/ColourLetters.h"
#include "support/TurnHarness.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

class BoardModelTest : public ::testing::Test {
 protected:
  BoardModel Copy() {
    return BoardModel::FromGrid(h.Grid(), h.content->Levels->StartHeight, h.Level().EnemiesLeft,
                                h.Level().VikingsLeft, h.Level().CastleHP(),
                                h.content->Gameplay->MinComboForModifier);
  }
  // Where the copy and the game's settled board disagree, one line per cell.
  std::string Differences(const BoardModel& model) {
    std::string out;
    for (int x = 0; x < model.Width(); ++x)
      for (int y = 0; y < model.Height(); ++y) {
        const BoardModel::Cell& m = model.At(x, y);
        const GridNode* n = h.Grid().Grid(x, y);
        const int barricade = n->Barricade ? n->Barricade->HP() : 0;
        bool same = m.enemy == (n->Enemy != nullptr) && m.barricade == barricade;
        if (same && m.enemy && !m.unknown)
          same = m.type == n->Enemy->Type && m.color == n->Enemy->Color && m.frozen == n->Frozen;
        if (!same) out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") differs\n";
      }
    return out;
  }
  // Plays the tap in a copy and in the game; both must tell the same turn.
  void TapBoth(int x, int y) {
    BoardModel model = Copy();
    const int hpBefore = h.Level().CastleHP();
    const BoardModel::TurnResult predicted = model.Tap(x, y);
    h.journal.clear();
    const bool started = h.TapCell(x, y);
    ASSERT_EQ(predicted.accepted, started);
    if (!started) return;
    ASSERT_TRUE(h.Settle());
    h.Seconds(1.0);  // barricades lose their points a moment after the blow
    EXPECT_EQ(h.Count("OnCombo:" + std::to_string(predicted.defeated) + "," +
                      std::to_string(predicted.helmets)),
              1)
        << ::testing::PrintToString(h.journal);
    EXPECT_EQ(predicted.won, h.Watch().LevelOutcome() == TurnWatch::Outcome::Won);
    EXPECT_EQ(hpBefore - h.Level().CastleHP(), predicted.castleHits);
    EXPECT_EQ(model.CastleHP, h.Level().CastleHP());
    if (!predicted.won) {
      EXPECT_EQ(Differences(model), "") << h.Board();
    }
  }

  TurnHarness h;
  int level = h.AddLevel("Model", 5, 7, 3, 50, 3, 4, {"", "", "b .. .. .. ..", "", "", "", ""});
};

TEST_F(BoardModelTest, TheCopyPlaysATurnAsTheGridDoes) {
  struct Case {
    const char* what;
    Rows rows;  // castle side first
    int x, y;
    int enemiesLeft = 50;
  } cases[] = {
      {"a cluster; a full column strikes the castle",
       {"ny nr nb .. ..", "nr nr nb .. ..", "ny ng nb nb ..", "nr ng ng nb ..", "ny ny ng nr ..",
        "nr ny nr nr ..", "ny nb nr .. .."},
       2,
       5},
      {"fire takes its neighbours, a viking loses its helmet, a second fire goes off",
       {"nr nb ng nr ny", "nb vr f- ny nr", "ng f- nb nr ny", "nb nb ng ny nr", "ng nr nb ny ng",
        ".. .. .. .. ..", ".. .. .. .. .."},
       1,
       4},
      {"a lightning enemy in the cluster strikes its whole colour",
       {"nb nr ny ng nb", "nr ny ng nb nr", "ny lg ng ny ng", "ng ng nb nr ny", ".. .. .. .. ..",
        ".. .. .. .. ..", ".. .. .. .. .."},
       1,
       3},
      {"an ice enemy freezes a striking column",
       {"ny nr nb ng ny", "nr nb ng ny nr", "nb ng ny nr nb", "ng ny nr nb ng", "ny nr nb ng ny",
        "i- nb ng ny nr", "nr nr nb ng ny"},
       0,
       1},
      {"an enemy under a barricade beats it down",
       {".. .. .. .. ..", ".. .. .. .. ..", "#3 .. .. .. ..", "nr .. .. .. ..", "nb .. .. .. ..",
        "nb .. .. .. ..", "ny ny .. .. .."},
       0,
       0},
      {"the last enemies needed win the level",
       {"nr nr .. .. ..", "nb nr .. .. ..", "", "", "", "", ""},
       0,
       6,
       3},
      {"a lone enemy is refused", {"nr nb .. .. ..", "nb nr .. .. ..", "", "", "", "", ""}, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rows rows = c.rows;
    for (std::string& row : rows)
      if (row.empty()) row = ".. .. .. .. ..";
    h.WriteProgress(TurnHarness::Resume(level, "Model", rows, 10, c.enemiesLeft, 0));
    h.Start();
    ASSERT_TRUE(h.Settle());
    TapBoth(c.x, c.y);
    // And the turn after it, which ends the freeze and meets the damaged barricade.
    if (h.Watch().LevelOutcome() != TurnWatch::Outcome::Playing || !h.Settle()) continue;
    const std::vector<GridNode*> taps =
        AutoPlayer::Candidates(h.Grid(), h.content->Gameplay->InputLayerMask);
    if (!taps.empty()) TapBoth(taps.front()->X, taps.front()->Y);
  }
}

// Turn after turn of the bot's own play from a fresh start, waves and vikings
// included: the copy never strays from the game.
TEST_F(BoardModelTest, TheCopyFollowsAWholeLevelOfPlay) {
  h.WriteProgress(TurnHarness::Fresh(level));
  h.Start();
  int turns = 0;
  while (turns < 12 && h.Settle() && h.Watch().LevelOutcome() == TurnWatch::Outcome::Playing) {
    const std::vector<GridNode*> taps =
        AutoPlayer::Candidates(h.Grid(), h.content->Gameplay->InputLayerMask);
    ASSERT_FALSE(taps.empty()) << h.Board();
    SCOPED_TRACE("turn " + std::to_string(turns + 1) + "\n" + h.Board());
    TapBoth(taps.front()->X, taps.front()->Y);
    if (HasFatalFailure()) return;
    ++turns;
  }
  EXPECT_GE(turns, 6);
}

TEST_F(BoardModelTest, TheLookAheadTakesTheTapThatSavesTheCastleOrWins) {
  const Rows rows = {"nr nb .. .. ..", "nr nb .. .. ..", "nb nr .. .. ..", "nb nr .. .. ..",
                     "nb nr .. ny ny", "nr nb .. ny ny", "nr nb .. ny ny"};
  auto everyCell = [](const BoardModel& b) {
    std::vector<int> cells;
    for (int i = 0; i < b.Width() * b.Height(); ++i) cells.push_back(i);
    return cells;
  };
  BoardModel board(5, 7);
  for (int r = 0; r < 7; ++r)
    for (int x = 0; x < 5; ++x) {
      const std::string cell = rows[static_cast<size_t>(r)].substr(static_cast<size_t>(x) * 3, 2);
      if (cell == "..") continue;
      BoardModel::Cell& c = board.At(x, 6 - r);
      c.enemy = true;
      c.color = testsupport::ColourOfLetter(cell[1]);
    }
  board.StartHeight = 3;
  board.EnemiesLeft = 30;
  board.CastleHP = 2;
  // The six yellows are the largest cluster, but the two full columns strike
  // at once: only a tap in them keeps the castle standing.
  BoardModel greedy = board;
  greedy.Tap(3, 0);
  EXPECT_LE(greedy.CastleHP, 0);
  const int best = LookAhead::Rank(board, everyCell(board)).front();
  EXPECT_LT(best / board.Height(), 2) << "column " << best / board.Height();
  BoardModel skilled = board;
  skilled.Tap(best / board.Height(), best % board.Height());
  EXPECT_GT(skilled.CastleHP, 0);

  // With six enemies still to defeat the yellows win outright.
  board.EnemiesLeft = 6;
  EXPECT_EQ(LookAhead::Rank(board, everyCell(board)).front() / board.Height(), 3);
}

}  // namespace
