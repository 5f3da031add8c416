// The play tools inside one process: the options that choose them, the board
// dump's notation, the bot's candidates and tie-break, and the bot's report of
// a won and of a stuck level.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/program/LaunchOptions.h"
#include "support/TurnHarness.h"
#include "types/Layers.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

TEST(PlayToolOptions, TheBotTheTapsAndTheDumpAreReadAndTheirMistakesNamed) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless", "--autoplay", "3", "--dump-board"}, error)) << error;
  EXPECT_EQ(o.autoplay, 3);
  EXPECT_TRUE(o.dumpBoard);
  EXPECT_FALSE(o.taps.has_value());

  LaunchOptions t;
  ASSERT_TRUE(t.Parse({"--taps", "0,1;12,3", "--headless"}, error)) << error;
  EXPECT_EQ(t.taps, (std::vector<std::pair<int, int>>{{0, 1}, {12, 3}}));

  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--headless", "--autoplay", "0"}, "'0'"},
      {{"--headless", "--autoplay", "two"}, "'two'"},
      {{"--headless", "--autoplay"}, "--autoplay needs a value"},
      {{"--dump-board"}, "only with --headless"},
      {{"--dump-board"}, "only with --headless"},
      {{"--headless", "--taps", "1,2;3"}, "entry 2 is '3'"},
      {{"--headless", "--taps", "1,2;"}, "entry 2 is ''"},
      {{"--headless", "--taps", "-1,2"}, "entry 1 is '-1,2'"},
      {{"--headless", "--taps", "1,2", "--autoplay", "1"}, "give one of them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    LaunchOptions bad;
    EXPECT_FALSE(bad.Parse(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

class PlayToolsTest : public ::testing::Test {
 protected:
  void Resume(const Rows& rows, int enemiesLeft = 50, int vikingsLeft = 3) {
    h.WriteProgress(TurnHarness::Resume(2, "Tools", rows, 10, enemiesLeft, vikingsLeft));
    h.Start();
    ASSERT_TRUE(h.Settle());
  }
  // Runs the bot until it is done; its report.
  std::string Play(int levels) {
    std::ostringstream out;
    auto bot = AutoPlayer::Bot(h.Runner(), h.Watch(), levels, out);
    for (int frame = 0; frame < 60 * 120 && bot->Step(); ++frame) h.Frames(1);
    EXPECT_TRUE(bot->Done());
    return out.str();
  }
  TurnHarness h;
  int tools = h.AddLevel("Tools", 4, 5, 2);
};

// Rows from the castle side down; every kind and colour letter, a barricade,
// frozen cells with and without an enemy.
TEST_F(PlayToolsTest, TheDumpWritesEveryCellInTheBoardNotation) {
  const Rows rows = {"nb ng np nr", "ny f- lr i-", "vb #3 .. ..", ".. .. #1 ..", "nb .. .. nr"};
  Resume(rows);
  h.Grid().Grid(0, 0)->Frozen = true;
  h.Grid().Grid(1, 0)->Frozen = true;
  const std::string expected =
      "turn 4 hp 10 enemies 50 vikings 3 lost\n"
      "nb ng np nr\n"
      "ny f- lr i-\n"
      "vb #3 .. ..\n"
      ".. .. #1 ..\n"
      "nb* ..* .. nr\n"
      "\n";
  EXPECT_EQ(BoardDump::Block(4, h.Level(), h.Grid(), " lost"), expected);
}

// The grid enemies a tap can reach and the grid accepts, largest cluster
// first: no lone regular or viking, no frozen or untappable enemy; a lone
// modifier counts as a cluster of one.
TEST_F(PlayToolsTest, TheBotConsidersTappableAcceptedEnemiesLargestClusterFirst) {
  Resume({".. .. .. ..", "nr .. .. vy", "nr .. f- ..", "nr .. .. nb", "nb nb .. nb"});
  h.Grid().Grid(3, 1)->Frozen =
      true;  // still part of the blue pair on the right, but not tappable itself
  h.Grid().Grid(2, 2)->Enemy->gameObject().SetLayer(Layers::DEFAULT_INT);
  const int mask = h.content->Gameplay->InputLayerMask;
  std::vector<std::string> cells;
  for (GridNode* n : AutoPlayer::Candidates(h.Grid(), mask))
    cells.push_back(std::to_string(n->X) + "," + std::to_string(n->Y));
  ASSERT_EQ(cells.size(), 6u) << ::testing::PrintToString(cells);
  std::vector<std::string> threes(cells.begin(), cells.begin() + 3),
      twos(cells.begin() + 3, cells.end());
  std::sort(threes.begin(), threes.end());
  std::sort(twos.begin(), twos.end());
  EXPECT_EQ(threes, (std::vector<std::string>{"0,1", "0,2", "0,3"}));
  EXPECT_EQ(twos, (std::vector<std::string>{"0,0", "1,0", "3,0"}));

  h.Grid().Grid(2, 2)->Enemy->gameObject().SetLayer(Layers::INPUT_INT);
  const std::vector<GridNode*> withFire = AutoPlayer::Candidates(h.Grid(), mask);
  ASSERT_EQ(withFire.size(), 7u);
  EXPECT_EQ(withFire.back(), h.Grid().Grid(2, 2)) << "a lone fire enemy, last";
}

// Equal clusters come in an order drawn from the shared random source.
TEST_F(PlayToolsTest, TheBotBreaksTiesWithTheSeededRandomSource) {
  Resume({".. .. .. ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. ..", "nr nr nb nb"});
  const int mask = h.content->Gameplay->InputLayerMask;
  int redFirst = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    const std::vector<GridNode*> a = AutoPlayer::Candidates(h.Grid(), mask);
    engine::Random::InitState(seed);
    const std::vector<GridNode*> b = AutoPlayer::Candidates(h.Grid(), mask);
    EXPECT_EQ(a, b) << "seed " << seed;
    ASSERT_EQ(a.size(), 4u);
    redFirst += a.front()->Enemy->Color == MatColor::Red;
  }
  EXPECT_GT(redFirst, 0);
  EXPECT_LT(redFirst, 20);
}

TEST_F(PlayToolsTest, TheBotReportsAWonLevelWithItsTurnsHitPointsAndTime) {
  Resume({".. .. .. ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. ..", "nr nr .. nb"}, 2, 0);
  const std::string report = Play(1);
  EXPECT_TRUE(report.rfind("level 2 Tools won turns 1 hp 10 time 0.", 0) == 0) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1);
  EXPECT_EQ(h.Game().Progress.Level, 3) << "the win counted";
}

// A settled board the player cannot tap (here: no enemy on the tap layers)
// is stuck once it has stayed so for DEAD_BOARD_SECONDS; a moment of it is
// not, as the input may be released while a turn still runs.
TEST_F(PlayToolsTest, WithNoTapTheGridWouldTakeTheLevelIsStuck) {
  Resume({".. .. .. ..", ".. .. .. ..", ".. .. vr ..", ".. .. .. ..", "nr nr nb .."});
  for (Enemy* e : h.Enemies().AllEnemies()) e->gameObject().SetLayer(Layers::DEFAULT_INT);
  const std::string report = Play(1);
  EXPECT_EQ(report.rfind("level 2 Tools stuck turns 0 hp 10 time 2.", 0), 0u) << report;
}

}  // namespace
