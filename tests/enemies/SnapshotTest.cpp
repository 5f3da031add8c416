// The level snapshot: what a wave records and in which order, when nothing is
// recorded, a snapshot that does not fit its level, and a level interrupted
// by quitting and resumed at the next start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "persistence/GameData.h"
#include "support/TurnHarness.h"
#include "util/Vector3Extensions.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

// 5 x 7, formation 3 high: a stack in the middle column under a barricade of
// 2 points, a viking, and a blue pair on the entry row for the tap.
const Rows kBoard = {
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. #2 .. ..",  //
    ".. .. nr .. ..",  //
    ".. .. nb .. ..",  //
    ".. vy nr .. ..",  //
    "nb nb nr .. ..",
};

class SnapshotTest : public ::testing::Test {
 protected:
  TurnHarness h;
  int snap = h.AddLevel("Snap", 5, 7, 3);
};

// Taken one frame after a wave has taken its cells: the grid's enemies column
// by column, then each queue head first without the enemies that left it,
// then the barricades, and the level's counters.
TEST_F(SnapshotTest, AWaveRecordsGridEnemiesThenQueuesHeadFirstThenBarricades) {
  h.WriteProgress(TurnHarness::Resume(2, "Snap", kBoard, 9, 20, 4));
  h.Start();
  const std::shared_ptr<GameData> resumed = h.Game().Progress.GameData;
  ASSERT_TRUE(h.TapCell(0, 0));
  ASSERT_TRUE(h.Runner().RunUntil([&] { return h.Game().Progress.GameData != resumed; }, 120));

  GameManager& game = h.Game();
  ASSERT_TRUE(game.Progress.IsLevelSaved);
  ASSERT_EQ(game.CurrentGameData, game.Progress.GameData);
  const GameData& data = *game.Progress.GameData;
  EXPECT_EQ(data.LevelName, "Snap");
  EXPECT_EQ(data.CastleHP, 9);
  EXPECT_EQ(data.EnemiesLeft, 18);
  EXPECT_EQ(data.VikingsLeft, 4);

  // The wave filled row 0 of columns 0, 1, 3 and 4; everything else stayed.
  GridManager& grid = h.Grid();
  const std::vector<engine::Vec2Int> cells = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1},
                                              {2, 2}, {2, 3}, {3, 0}, {4, 0}};
  ASSERT_GE(data.Enemies.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const EnemyData& d = data.Enemies[i];
    EXPECT_TRUE(d.IsGrid);
    EXPECT_EQ(d.GridIndex, cells[i]);
    EXPECT_EQ(d.QueueNumber, -1);
    EXPECT_EQ(d.QueueIndex, -1);
    const Enemy* e = grid.Grid(cells[i].x, cells[i].y)->Enemy;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(d.Type, e->Type);
    EXPECT_EQ(d.Color, e->Color);
  }
  EXPECT_EQ(data.Enemies[2].Type, EnemyType::Viking);
  EXPECT_EQ(data.Enemies[2].Color, MatColor::Yellow);
  EXPECT_EQ(data.Enemies[5].Color, MatColor::Blue);

  size_t at = cells.size();
  for (const WaitQueue& q : h.Enemies().WaitQueues) {
    SCOPED_TRACE("queue " + std::to_string(q.ID));
    EXPECT_EQ(q.Count(), 8) << "two left for the wave, none refilled yet";
    for (int i = 0; i < q.Count(); ++i, ++at) {
      ASSERT_LT(at, data.Enemies.size());
      const EnemyData& d = data.Enemies[at];
      EXPECT_FALSE(d.IsGrid);
      EXPECT_EQ(d.GridIndex, engine::Vec2Int(0, 0));
      EXPECT_EQ(d.QueueNumber, q.ID);
      EXPECT_EQ(d.QueueIndex, i);
      EXPECT_EQ(d.Type, q[i]->Type);
      EXPECT_EQ(d.Color, q[i]->Color);
    }
  }
  EXPECT_EQ(at, data.Enemies.size());
  ASSERT_EQ(data.Barricades.size(), 1u);
  EXPECT_EQ(data.Barricades[0].Index, engine::Vec2Int(2, 4));
  EXPECT_EQ(data.Barricades[0].HP, 2);
}

// The tutorial level is never resumed, and a lost level is not resumed from
// the wave that still runs after the castle fell: such waves leave no snapshot.
TEST_F(SnapshotTest, TheTutorialLevelTheFirstLevelAndAWaveAfterALossRecordNothing) {
  struct Case {
    const char* what;
    bool tutorialDone;
    bool lose;
  } cases[] = {{"the tutorial", false, false},
               {"level 0 after the tutorial", true, false},
               {"a wave after the castle fell", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.lose) {
      // A resumed level with one hit point left: its snapshot is in memory.
      h.WriteProgress(TurnHarness::Resume(2, "Snap", kBoard, 1, 20, 4));
      h.Start();
      ASSERT_TRUE(h.Game().Progress.IsLevelSaved);
      ASSERT_NE(h.Game().Progress.GameData, nullptr);
      // The turn's end as the grid sends it: the losing hit, then the march.
      const std::vector<Enemy*> attackers = {h.Grid().Grid(0, 0)->Enemy};
      Messenger::Broadcast<Message::AttackCastle>(attackers);
      Messenger::Broadcast<Message::EnemiesApproach>(1);
      ASSERT_EQ(h.Game().GetGameState(), GameState::GameOverLose);
      h.Frames(5);
      EXPECT_NE(h.Grid().Grid(3, 0)->Enemy, nullptr) << "the wave ran and took its cells";
    } else {
      PlayerProgress p = TurnHarness::Fresh(0);
      p.TutorialDone = c.tutorialDone;
      h.WriteProgress(p);
      h.Start();
      ASSERT_TRUE(h.Settle());
    }
    EXPECT_FALSE(h.Game().Progress.IsLevelSaved);
    EXPECT_EQ(h.Game().Progress.GameData, nullptr);
  }
}

// A snapshot whose cells or queues lie outside the level as it is now, or
// one no game could have saved, is dropped with a warning naming what is
// wrong; the level starts afresh and the levels won are kept.
TEST_F(SnapshotTest, ASnapshotThatDoesNotFitItsLevelIsDroppedAndTheLevelStartsAfresh) {
  using Damage = std::function<void(GameData&)>;
  auto add = [](EnemyData e) { return Damage([e](GameData& g) { g.Enemies.push_back(e); }); };
  struct Case {
    const char* what;
    Damage damage;
    const char* mentions;
  } cases[] = {
      {"a cell beyond the last column",
       add({EnemyType::Regular, MatColor::Red, true, {5, 0}, -1, -1}), "(5, 0)"},
      {"a cell beyond the front row",
       add({EnemyType::Regular, MatColor::Red, true, {0, 7}, -1, -1}), "(0, 7)"},
      {"a third queue", add({EnemyType::Regular, MatColor::Red, false, {0, 0}, 2, 0}), "queue 2"},
      {"an eleventh queue place", add({EnemyType::Regular, MatColor::Red, false, {0, 0}, 1, 10}),
       "slot 10"},
      {"a barricade below the entry row",
       [](GameData& g) { g.Barricades.emplace_back(engine::Vec2Int(1, -1), 3); }, "(1, -1)"},
      {"two enemies on one cell", add({EnemyType::Fire, MatColor::None, true, {0, 0}, -1, -1}),
       "(0, 0) with another enemy"},
      {"two enemies in one queue place",
       [](GameData& g) {
         for (int i = 0; i < 2; ++i)
           g.Enemies.emplace_back(EnemyType::Regular, MatColor::Red, false, engine::Vec2Int(0, 0),
                                  1, 4);
       },
       "slot 4 of queue 1 with another enemy"},
      {"an enemy on a barricade", add({EnemyType::Regular, MatColor::Red, true, {2, 4}, -1, -1}),
       "barricade 0"},
      {"a colour the level does not use",
       add({EnemyType::Regular, MatColor::Purple, true, {4, 0}, -1, -1}), "Purple"},
      {"a fallen castle", [](GameData& g) { g.CastleHP = 0; }, "fallen castle"},
      {"a level already won",
       [](GameData& g) {
         g.EnemiesLeft = 0;
         g.VikingsLeft = 0;
       },
       "0 enemies and 0 vikings"},
      {"a counter below zero", [](GameData& g) { g.VikingsLeft = -1; }, "-1 vikings"},
      {"no enemy at all", [](GameData& g) { g.Enemies.clear(); }, "no enemy"},
  };
  h.CaptureLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerProgress p = TurnHarness::Resume(2, "Snap", kBoard, 2, 7, 1);
    h.WriteProgress(p);  // the board's colours become the level's
    c.damage(*p.GameData);
    PlayerProgressHelper::SavePlayerProgress(p);
    h.logged.clear();
    h.Start();
    EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Snap");
    int warnings = 0;
    for (const std::string& line : h.logged)
      if (line.rfind("Warning: ", 0) == 0 && line.find("does not fit") != std::string::npos) {
        ++warnings;
        EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
      }
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(h.logged);
    EXPECT_EQ(h.Count("LockInput:true"), 1) << "a fresh first wave";
    EXPECT_EQ(h.Level().EnemiesLeft, 50) << "the level's own targets";
    EXPECT_EQ(h.Level().VikingsLeft, 0);
    EXPECT_EQ(h.Level().CastleHP(), h.content->Levels->MaxHP);
    EXPECT_EQ(h.Grid().Grid(2, 4)->Barricade, nullptr) << "the layout comes from the level table";
    EXPECT_EQ(h.Game().Progress.Level, 2) << "the levels won are kept";
    ASSERT_TRUE(h.Settle());
  }
}

// Quitting writes the snapshot of the last wave; the next start rebuilds the
// same grid, barricades, counters and waiting enemies, and waits for a tap.
TEST_F(SnapshotTest, ALevelInterruptedByQuittingResumesAtTheNextStartAsItStood) {
  const int level = h.AddLevel("Fort", 5, 7, 3, 40, 3, 4, {"", "", ". . . b .", "", "", "", ""});
  h.content->Levels->MaxHP = 10;
  h.WriteProgress(TurnHarness::Fresh(level));
  h.Start();
  ASSERT_TRUE(h.Settle());
  for (int turn = 0; turn < 2; ++turn) {
    std::vector<GridNode*> candidates =
        AutoPlayer::Candidates(h.Grid(), h.content->Gameplay->InputLayerMask);
    ASSERT_FALSE(candidates.empty());
    ASSERT_TRUE(h.TapCell(candidates.front()->X, candidates.front()->Y));
    ASSERT_TRUE(h.Settle());
  }
  const GameData saved = *h.Game().Progress.GameData;
  const std::string board = h.Board();
  const int enemiesLeft = h.Level().EnemiesLeft, vikingsLeft = h.Level().VikingsLeft,
            hp = h.Level().CastleHP();
  struct Waiting {
    EnemyType type;
    MatColor color;
    bool operator==(const Waiting& o) const { return type == o.type && color == o.color; }
  };
  std::vector<std::vector<Waiting>> queues;
  for (const WaitQueue& q : h.Enemies().WaitQueues) {
    queues.emplace_back();
    for (Enemy* e : q.Queue) queues.back().push_back({e->Type, e->Color});
  }

  h.QuitAndRestart();
  EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Fort");
  EXPECT_EQ(h.Board(), board);
  EXPECT_EQ(h.Level().EnemiesLeft, enemiesLeft);
  EXPECT_EQ(h.Level().VikingsLeft, vikingsLeft);
  EXPECT_EQ(h.Level().CastleHP(), hp);
  ASSERT_EQ(h.Enemies().WaitQueues.size(), queues.size());
  for (size_t q = 0; q < queues.size(); ++q) {
    SCOPED_TRACE("queue " + std::to_string(q));
    const WaitQueue& queue = h.Enemies().WaitQueues[q];
    ASSERT_EQ(queue.Count(), 10) << "topped up to ten";
    size_t recorded = 0;
    for (const EnemyData& d : saved.Enemies)
      recorded += !d.IsGrid && d.QueueNumber == static_cast<int>(q);
    for (size_t i = 0; i < recorded; ++i) {
      EXPECT_EQ((Waiting{queue[static_cast<int>(i)]->Type, queue[static_cast<int>(i)]->Color}),
                queues[q][i])
          << "place " << i;
      EXPECT_TRUE(
          Vector3Extensions::Approximately(queue[static_cast<int>(i)]->transform().Position(),
                                           queue.SlotPosition(static_cast<int>(i))));
    }
  }
  h.Frames(10);
  EXPECT_TRUE(h.journal.empty()) << "no wave, no lock: the board waits for a tap";
  EXPECT_TRUE(h.Watch().Settled());
}

}  // namespace
