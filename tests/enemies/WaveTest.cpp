// The waves on the Main scene: the first wave from empty queues, which queue
// serves which cell and in what order, barricades limiting a column, vikings
// every N-th new enemy, the SpawnInterval timing of leaving, moving up and
// refilling, the input lock of a wave, and the first tutorial's restriction.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "support/TurnHarness.h"
#include "types/Layers.h"
#include "util/Vector3Extensions.h"

namespace {

using testsupport::TurnHarness;

struct Cell {
  int x, y;
  bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

std::vector<Cell> CellsOf(GridManager& grid, const std::vector<Enemy*>& enemies) {
  std::vector<Cell> cells;
  for (Enemy* e : enemies) {
    GridNode* n = grid.NodeOf(e);
    cells.push_back(n ? Cell{n->X, n->Y} : Cell{-1, -1});
  }
  return cells;
}

// The level "Wave": 5 x 7 with a formation 4 rows high; the two queues of the
// small level template stand at x = -1 and x = 1.
class WaveTest : public ::testing::Test {
 protected:
  void StartWave() {
    h.WriteProgress(TurnHarness::Fresh(wave));
    h.Start();
  }
  TurnHarness h;
  int wave = h.AddLevel("Wave", 5, 7, 4);
};

TEST_F(WaveTest, TheFirstWaveComesFromTheSpawnPointsAndTheQueuesFillUpToTenGreyEnemies) {
  StartWave();
  EXPECT_EQ(h.journal, (std::vector<std::string>{"LockInput:true"}));
  GridManager& grid = h.Grid();
  EnemyManager& enemies = h.Enemies();
  ASSERT_EQ(enemies.WaitQueues.size(), 2u);
  for (const WaitQueue& q : enemies.WaitQueues) {
    EXPECT_EQ(q.Count(), 0);
    EXPECT_EQ(q.Size, 10);
    EXPECT_TRUE(Vector3Extensions::Approximately(q.StartPoint,
                                                 engine::Vec3(q.ID == 0 ? -1.0f : 1.0f, 0, -4.5f)));
  }
  for (GridNode* n : grid.GridToList()) {
    SCOPED_TRACE("(" + std::to_string(n->X) + ", " + std::to_string(n->Y) + ")");
    ASSERT_EQ(n->Enemy != nullptr, n->Y < 4);
    if (!n->Enemy) continue;
    const WaitQueue& q = enemies.WaitQueues[n->X <= 2 ? 0 : 1];
    EXPECT_TRUE(Vector3Extensions::Approximately(n->Enemy->transform().Position(), q.SpawnPoint))
        << "made at its queue's spawn point";
  }
  EXPECT_EQ(enemies.AllEnemies().size(), 20u);

  // A tap on an enemy that has reached its cell while the wave still runs is not read.
  Enemy* first = grid.Grid(0, 3)->Enemy;
  ASSERT_TRUE(h.Runner().RunUntil(
      [&] {
        return !first->IsMoving && Vector3Extensions::Approximately(first->transform().Position(),
                                                                    grid.Grid(0, 3)->Position);
      },
      600));
  ASSERT_FALSE(h.Input().InputEnabled());
  auto point = AutoPlayer::AimAt(*first, h.content->Gameplay->InputLayerMask);
  ASSERT_TRUE(point.has_value());
  int taps = 0;
  Messenger::AddListener<Message::OnTap>(
      &taps, [&taps](Enemy*) { ++taps; }, 0);
  h.Runner().Tap(*point);
  Messenger::RemoveListener<Message::OnTap>(&taps, [](Enemy*) {});
  EXPECT_EQ(taps, 0);

  // Input comes back only when everybody stands still, from the first queue to finish.
  ASSERT_TRUE(h.Runner().RunUntil([&] { return h.Input().InputEnabled(); }, 1200));
  EXPECT_FALSE(enemies.AnyEnemyMoving());
  ASSERT_TRUE(h.Settle());
  h.Frames(60);
  EXPECT_EQ(h.Count("LockInput:false"), 2) << "one release per queue";
  EXPECT_EQ(h.Count("LockInput:true"), 1);

  for (GridNode* n : grid.GridToList()) {
    if (!n->Enemy) continue;
    EXPECT_TRUE(Vector3Extensions::Approximately(n->Enemy->transform().Position(), n->Position));
  }
  const engine::MaterialRef& gray = h.content->Assets->GrayMaterial;
  for (const WaitQueue& q : enemies.WaitQueues) {
    ASSERT_EQ(q.Count(), 10);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE("queue " + std::to_string(q.ID) + " slot " + std::to_string(i));
      EXPECT_TRUE(
          Vector3Extensions::Approximately(q[i]->transform().Position(), q.SlotPosition(i)));
      EXPECT_EQ(q[i]->regularBody->SharedMaterial(), gray);
      EXPECT_NE(q[i]->Color, MatColor::None) << "a grey enemy keeps its colour value";
    }
  }
  EXPECT_EQ(enemies.AllEnemies().size(), 40u);
}

// Column x = 0 lies as near to both queues and goes to the first. Each queue
// sends its first enemy to its deepest cell, and within a row the outer
// columns come first; enemies are made in the order they are sent.
TEST_F(WaveTest, EachQueueServesItsNearestColumnsDeepestCellFirstOuterColumnsFirst) {
  StartWave();
  const std::vector<Enemy*> made = h.Enemies().AllEnemies();
  ASSERT_EQ(made.size(), 20u);
  const std::vector<Cell> expected = {
      {0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0},
      {1, 0}, {2, 0}, {4, 3}, {3, 3}, {4, 2}, {3, 2}, {4, 1}, {3, 1}, {4, 0}, {3, 0},
  };
  EXPECT_EQ(CellsOf(h.Grid(), made), expected);
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(made[i]->transform().Position().x, i < 12 ? -1.0f : 1.0f) << "enemy " << i;
}

// A later wave that needs more enemies than a queue holds: the queue hands
// over its ten waiting enemies from the head, deepest cell first, each with a
// colour of its own instead of grey, and once empty makes the rest at its
// spawn point in the same wave.
TEST_F(WaveTest, ALaterWaveEmptiesAQueueFromItsHeadThenMakesNewEnemiesAtItsSpawnPoint) {
  // A pair in the front row keeps the resumed board playable (one without a
  // move would march on by itself) and leaves rows 0 to 3 to the wave.
  PlayerProgress empty =
      TurnHarness::Resume(2, "Wave",
                          {"nr nr .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
                           ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. .."});
  empty.GameData->Enemies.push_back(EnemyData(EnemyType::Regular, MatColor::Blue, false,
                                              engine::Vec2Int(0, 0), 0, 0));  // the head of a queue
  h.WriteProgress(empty);
  h.Start();
  ASSERT_TRUE(h.Settle());
  EnemyManager& enemies = h.Enemies();
  const std::vector<Enemy*> waiting0 = enemies.WaitQueues[0].Queue,
                            waiting1 = enemies.WaitQueues[1].Queue;
  ASSERT_EQ(waiting0.size(), 10u);
  ASSERT_EQ(waiting1.size(), 10u);
  const std::vector<Enemy*> before = enemies.AllEnemies();

  Messenger::Broadcast<Message::EnemiesApproach>(4);
  // Columns 0 to 2 (twelve cells) are the first queue's, columns 3 and 4 (eight) the second's.
  const std::vector<Cell> deepestFirst0 = {{0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {2, 2},
                                           {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
  const std::vector<Cell> deepestFirst1 = {{4, 3}, {3, 3}, {4, 2}, {3, 2},
                                           {4, 1}, {3, 1}, {4, 0}, {3, 0}};
  GridManager& grid = h.Grid();
  EXPECT_EQ(CellsOf(grid, waiting0),
            std::vector<Cell>(deepestFirst0.begin(), deepestFirst0.begin() + 10));
  EXPECT_EQ(CellsOf(grid, std::vector<Enemy*>(waiting1.begin(), waiting1.begin() + 8)),
            deepestFirst1);
  EXPECT_EQ(enemies.WaitQueues[0].Count(), 0);
  EXPECT_EQ(enemies.WaitQueues[1].Queue, std::vector<Enemy*>(waiting1.begin() + 8, waiting1.end()))
      << "the two behind stay, in order";

  const engine::MaterialRef& gray = h.content->Assets->GrayMaterial;
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE("first queue place " + std::to_string(i));
    EXPECT_NE(waiting0[i]->regularBody->SharedMaterial(), gray)
        << "a leaving enemy shows its colour";
  }
  for (const Cell& c : std::vector<Cell>(deepestFirst0.begin() + 10, deepestFirst0.end())) {
    SCOPED_TRACE("(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    Enemy* e = grid.Grid(c.x, c.y)->Enemy;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::find(before.begin(), before.end(), e), before.end()) << "made by this wave";
    EXPECT_TRUE(Vector3Extensions::Approximately(e->transform().Position(),
                                                 enemies.WaitQueues[0].SpawnPoint));
    EXPECT_NE(e->regularBody->SharedMaterial(), gray);
  }
  EXPECT_EQ(enemies.AllEnemies().size(), before.size() + 2);
  ASSERT_TRUE(h.Settle());
}

// A wave fills a column from the entry row up to its first blocked cell.
TEST_F(WaveTest, ABarricadeLimitsItsColumnsWave) {
  // Table rows run from the castle side: row 5 is grid row 1, row 6 grid row 0.
  h.AddLevel("Walls", 5, 7, 4, 50, 0, 0, {"", "", "", "", "", ". . b . .", ". . . . b"});
  h.WriteProgress(TurnHarness::Fresh(wave + 1));
  h.Start();
  std::vector<int> filled(5, 0);
  for (GridNode* n : h.Grid().GridToList())
    filled[static_cast<size_t>(n->X)] += n->Enemy != nullptr;
  EXPECT_EQ(filled, (std::vector<int>{4, 4, 1, 4, 0}));
  EXPECT_NE(h.Grid().Grid(2, 0)->Enemy, nullptr);
  EXPECT_NE(h.Grid().Grid(2, 1)->Barricade, nullptr);
}

// Every N-th enemy made at a spawn point, counted over the waves and the
// refills, is a viking; in a level without vikings none is.
TEST_F(WaveTest, EveryNthEnemyMadeAtASpawnPointIsAVikingInALevelWithVikings) {
  struct Case {
    int vikingsToDefeat;
    bool vikings;
  } cases[] = {{2, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vikingsToDefeat);
    const int index = h.AddLevel("Vikings" + std::to_string(c.vikingsToDefeat), 5, 7, 4, 50,
                                 c.vikingsToDefeat, 3);
    h.WriteProgress(TurnHarness::Fresh(index));
    h.Start();
    ASSERT_TRUE(h.Settle());
    const std::vector<Enemy*> made = h.Enemies().AllEnemies();
    ASSERT_EQ(made.size(), 40u);
    for (size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ(made[i]->Type == EnemyType::Viking, c.vikings && i % 3 == 2) << "enemy " << i;
  }
}

// With SpawnInterval 0.2, a queue of ten losing four to a wave: the four leave
// at 0, 0.2, 0.4 and 0.6 s, the six left move up at 0.8 s, and new enemies
// appear at its spawn point at 1.0, 1.2, 1.4 and 1.6 s. Each start of a run
// comes up to 0.1 s late (the enemy's own start delay).
TEST_F(WaveTest, LeavingMovingUpAndRefillingFollowTheSpawnInterval) {
  h.content->Gameplay->SpawnInterval = 0.2f;
  h.AddLevel("Pair", 2, 7, 4);
  // The front row's pair keeps the board playable and rows 0 to 3 free.
  PlayerProgress empty =
      TurnHarness::Resume(2, "Pair", {"nr nr", "..", "..", "..", "..", "..", ".."});
  empty.GameData->Enemies.push_back(EnemyData(EnemyType::Regular, MatColor::Blue, false,
                                              engine::Vec2Int(0, 0), 0, 0));  // the head of a queue
  h.WriteProgress(empty);
  h.Start();
  ASSERT_TRUE(h.Settle());
  EnemyManager& enemies = h.Enemies();
  const std::vector<Enemy*> queue = enemies.WaitQueues[0].Queue;
  ASSERT_EQ(queue.size(), 10u);

  Messenger::Broadcast<Message::EnemiesApproach>(4);
  h.Frames(1);  // the wave takes its cells, then starts sending one frame later
  const double t0 = engine::Time::Now();
  std::map<Enemy*, double> startedMoving;
  std::vector<double> madeAt;
  std::vector<Enemy*> known = enemies.AllEnemies();
  while (engine::Time::Now() - t0 < 2.0) {
    h.Frames(1);
    const double t = engine::Time::Now() - t0;
    for (Enemy* e : queue)
      if (e->IsMoving && !startedMoving.count(e)) startedMoving[e] = t;
    for (Enemy* e : enemies.AllEnemies()) {
      if (std::find(known.begin(), known.end(), e) != known.end()) continue;
      known.push_back(e);
      if (e->transform().Position().x < 0) madeAt.push_back(t);  // at the first queue's spawn point
    }
  }
  const double frame = 1.0 / 60;
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE("queue place " + std::to_string(i));
    ASSERT_TRUE(startedMoving.count(queue[i]));
    const double sent = i < 4 ? 0.2 * static_cast<double>(i) : 0.8;
    EXPECT_GE(startedMoving[queue[i]], sent - frame);
    EXPECT_LE(startedMoving[queue[i]], sent + 0.1 + 2 * frame);
  }
  ASSERT_EQ(madeAt.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(madeAt[i], 1.0 + 0.2 * static_cast<double>(i), 1.5 * frame);
}

// On the tutorial level the end of the first wave lets only the largest
// cluster be tapped and points the hand at one of its cells; once the enemies
// advance, every enemy can be tapped again.
TEST_F(WaveTest, TheFirstWaveOfTheTutorialRestrictsTapsToTheLargestCluster) {
  int hands = 0;
  engine::Vec3 pointedAt(0);
  h.Start();  // no progress file: the tutorial level
  Messenger::AddListener<Message::ShowFirstTutorial>(
      &hands,
      [&](engine::Vec3 at) {
        ++hands;
        pointedAt = at;
      },
      -100);
  ASSERT_TRUE(h.Settle());
  h.Frames(30);
  EXPECT_EQ(hands, 1) << "the second queue to finish finds the hint shown";
  EXPECT_TRUE(h.Game().Progress.FirstTutorialShown);

  const std::vector<GridNode*> best = h.Grid().GetBestCombo();
  ASSERT_GE(best.size(), 2u);
  std::vector<Enemy*> tappable;
  for (Enemy* e : h.Enemies().AllEnemies())
    if (e->gameObject().Layer() == Layers::INPUT_INT) tappable.push_back(e);
  std::vector<Enemy*> cluster;
  for (GridNode* n : best) cluster.push_back(n->Enemy);
  std::sort(tappable.begin(), tappable.end());
  std::sort(cluster.begin(), cluster.end());
  EXPECT_EQ(tappable, cluster);
  EXPECT_TRUE(
      std::any_of(best.begin(), best.end(), [&](GridNode* n) { return n->Position == pointedAt; }));

  Messenger::RemoveListener<Message::ShowFirstTutorial>(&hands, [](engine::Vec3) {});
  GridNode* tapped = best.front();
  ASSERT_TRUE(h.TapCell(tapped->X, tapped->Y));
  ASSERT_TRUE(h.Runner().RunUntil(
      [&] {
        return std::any_of(h.journal.begin(), h.journal.end(), [](const std::string& e) {
          return e.rfind("EnemiesApproach:", 0) == 0;
        });
      },
      300));
  for (Enemy* e : h.Enemies().AllEnemies()) EXPECT_EQ(e->gameObject().Layer(), Layers::INPUT_INT);
}

}  // namespace
