// The enemies' turn after a tap: the front row strikes the castle, an enemy
// behind a barricade strikes the barricade, everybody advances and a wave
// fills in; a win sends every enemy running off instead, and a loss keeps the
// input locked.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "grid/Barricade.h"
#include "support/TurnHarness.h"
#include "types/Layers.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

// Columns 0, 1 and 4 reach the front row and stay there (the formation moves
// one row and they are packed from row 1); column 2 stands under a barricade;
// the blue pair on the entry row is the tap. No two neighbours of one colour
// besides the pair.
const Rows kFront = {
    "nr ny .. .. ny",  //
    "nb ng .. .. ng",  //
    "nr ny #3 .. ny",  //
    "nb ng ny .. ng",  //
    "nr ny nb .. ny",  //
    "nb ng ny .. ng",  //
    "nr .. .. nb nb",
};

class AdvanceTest : public ::testing::Test {
 protected:
  void Resume(const Rows& rows, int castleHP, int enemiesLeft) {
    h.WriteProgress(TurnHarness::Resume(2, "Front", rows, castleHP, enemiesLeft, 0));
    h.Start();
    ASSERT_TRUE(h.Settle());
  }
  bool Sent(const std::string& entry) { return h.Count(entry) > 0; }

  TurnHarness h;
  int front = h.AddLevel("Front", 5, 7, 3);
};

TEST_F(AdvanceTest, TheFrontRowStrikesTheCastleAndAnEnemyBehindABarricadeStrikesIt) {
  Resume(kFront, 10, 50);
  int blows = 0;
  Messenger::AddListener<Message::OnAttack>(
      &blows, [&blows] { ++blows; }, 100);
  std::vector<Enemy*> attackers = {h.Grid().Grid(0, 6)->Enemy, h.Grid().Grid(1, 6)->Enemy,
                                   h.Grid().Grid(4, 6)->Enemy};
  // An enemy a tutorial made untappable can be tapped again after the advance.
  h.Grid().Grid(0, 0)->Enemy->gameObject().SetLayer(Layers::DEFAULT_INT);
  h.Enemies().WaitQueues[1][3]->gameObject().SetLayer(Layers::DEFAULT_INT);

  ASSERT_TRUE(h.TapCell(3, 0));
  ASSERT_TRUE(h.Runner().RunUntil([&] { return Sent("AttackCastle:3"); }, 120))
      << ::testing::PrintToString(h.journal);
  // The hit points fall as the attack is ordered, before any blow is swung.
  EXPECT_EQ(h.Level().CastleHP(), 7);
  EXPECT_EQ(h.Count("UpdateHP"), 3);
  for (Enemy* e : attackers) EXPECT_NE(e->State(), EnemyState::Attack);
  EXPECT_TRUE(Sent("EnemiesApproach:1"));
  for (Enemy* e : h.Enemies().AllEnemies()) EXPECT_EQ(e->gameObject().Layer(), Layers::INPUT_INT);

  Barricade* barricade = h.Grid().Grid(2, 4)->Barricade;
  ASSERT_NE(barricade, nullptr);
  EXPECT_EQ(barricade->HP(), 3) << "the blow lands half a second later";
  h.Seconds(0.6);
  EXPECT_EQ(barricade->HP(), 2);
  ASSERT_TRUE(h.Settle());
  h.Seconds(1);
  EXPECT_EQ(blows, 3) << "one blow per castle attacker";
  for (Enemy* e : attackers)
    EXPECT_TRUE(h.Grid().NodeOf(e) && h.Grid().NodeOf(e)->Y == 6) << "attackers stay";
  EXPECT_EQ(BoardDump::Cell(*h.Grid().Grid(2, 4)), "#2");
  Messenger::RemoveListener<Message::OnAttack>(&blows, [] {});
}

// The castle falls during the attack: the loss locks input, the walk and the
// wave still run, but the wave no longer releases the input.
TEST_F(AdvanceTest, TheCastleFallingLocksInputForGood) {
  Resume(kFront, 2, 50);
  ASSERT_TRUE(h.TapCell(3, 0));
  ASSERT_TRUE(h.Runner().RunUntil([&] { return Sent("EnemiesApproach:1"); }, 120));
  EXPECT_EQ(h.Game().GetGameState(), GameState::GameOverLose);
  EXPECT_EQ(h.Level().CastleHP(), -1) << "no clamp: the third attacker still hits";
  EXPECT_EQ(h.Watch().LevelOutcome(), TurnWatch::Outcome::Lost);
  EXPECT_EQ(h.Watch().CastleHP(), 0) << "the level ended at the hit that took the last point";
  h.Seconds(5);
  EXPECT_FALSE(h.Enemies().AnyEnemyMoving()) << "the wave ran";
  EXPECT_EQ(h.Count("LockInput:false"), 0);
  EXPECT_FALSE(h.Input().InputEnabled());
  EXPECT_FALSE(h.Game().Progress.IsLevelSaved);
}

// The last enemies to defeat fall: no attack, no advance; the level is won and
// 0.1 s later every enemy, on the grid and in the queues, runs 10 units
// towards its nearer side.
TEST_F(AdvanceTest, AWinSendsEveryEnemyRunningSidewaysInsteadOfForward) {
  Resume({".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. ny .. ..", ".. .. nr .. ..",
          "nr .. .. .. ..", "nb nb .. ny .."},
         10, 2);
  std::map<Enemy*, engine::Vec3> start;
  for (Enemy* e : h.Enemies().AllEnemies()) start[e] = e->transform().Position();
  ASSERT_TRUE(h.TapCell(0, 0));
  ASSERT_TRUE(h.Runner().RunUntil([&] { return h.Game().GetGameState() == GameState::Menu; }, 120));
  EXPECT_EQ(h.Watch().LevelOutcome(), TurnWatch::Outcome::Won);
  EXPECT_FALSE(Sent("Run"));
  h.Seconds(0.12);
  EXPECT_TRUE(Sent("Run"));
  h.Seconds(3);
  EXPECT_FALSE(Sent("AttackCastle:0") || Sent("EnemiesApproach:1") || Sent("EnemiesApproach:2"));
  EXPECT_EQ(h.Count("LockInput:false"), 0);
  EXPECT_FALSE(h.Input().InputEnabled());
  int toTheLeft = 0, toTheRight = 0;
  for (Enemy* e : h.Enemies().AllEnemies()) {
    const engine::Vec3 from = start.at(e);
    const float moved = e->transform().Position().x - from.x;
    EXPECT_NEAR(std::fabs(moved), 10.0f, 1e-3f) << "from x " << from.x;
    EXPECT_NEAR(e->transform().Position().z, from.z, 1e-3f);
    if (from.x != 0) {
      EXPECT_EQ(moved < 0, from.x < 0) << "from x " << from.x;
    }
    (moved < 0 ? toTheLeft : toTheRight) += 1;
  }
  EXPECT_GT(toTheLeft, 0);
  EXPECT_GT(toTheRight, 0);
}

}  // namespace
