// The game flow on the real Main scene: the first launch, the choice of level
// (by wins, cycling, or a saved snapshot by name), the state messages, win and
// loss, the level snapshot, and writing the progress on pause and quit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "support/MainSceneHarness.h"

namespace {

using testsupport::MainSceneHarness;
using Journal = std::vector<std::string>;

// A record with no saved level: the first number is the count of wins, which selects the level.
// Fields not set here keep their defaults.
PlayerProgress Record(int32_t level, bool tutorialDone) {
  PlayerProgress p;
  p.Level = level;
  p.TutorialDone = tutorialDone;
  return p;
}

// The wins and the snapshot's level name are separate arguments, so a test can make them disagree
// and see which one decides. The tutorial counts as done.
PlayerProgress Saved(int32_t level, const std::string& levelName, int32_t hp, int32_t enemies,
                     int32_t vikings) {
  PlayerProgress p = Record(level, true);
  p.IsLevelSaved = true;
  p.GameData = std::make_shared<GameData>(levelName, hp, enemies, vikings);
  // A level being played always has enemies waiting.
  p.GameData->Enemies.push_back(
      EnemyData(EnemyType::Regular, MatColor::Blue, false, engine::Vec2Int(0, 0), 0, 0));
  return p;
}

TEST(GameFlow, FirstLaunchPlaysTheTutorialLevelAndGoesToGameplayOneFrameAfterPreGameplay) {
  MainSceneHarness h;
  // Proves that the record found after Load was written by it and was not there before.
  ASSERT_FALSE(h.data.Has("kivpp"));
  h.Load();
  // Recording begins between Load and the first frame, so no state change is missed.
  h.RecordFlow();
  EXPECT_TRUE(h.data.Has("kivpp")) << "a fresh record is written as soon as it is read";
  EXPECT_EQ(h.Game().GetGameState(), GameState::SplashScreen);

  // One frame at a time, to show that the two state changes fall in separate frames.
  h.Frames(1);
  EXPECT_EQ(h.journal, (Journal{"pre:PreGameplay<SplashScreen", "post:PreGameplay<SplashScreen"}));
  ASSERT_NE(h.Game().CurrentLevel, nullptr) << "the level object exists before the start message";

  h.Frames(1);
  EXPECT_EQ(h.journal,
            (Journal{"pre:PreGameplay<SplashScreen", "post:PreGameplay<SplashScreen",
                     "pre:Gameplay<PreGameplay", "post:Gameplay<PreGameplay", "StartTutorial"}));
  EXPECT_EQ(h.Game().CurrentLevelData, h.content->Levels->Levels[0]);
  EXPECT_EQ(h.CurrentLevel().EnemiesLeft, 10);
  EXPECT_EQ(h.CurrentLevel().CastleHP(), 3);

  // Further frames must add nothing to the five entries above.
  h.Frames(30);
  EXPECT_EQ(h.journal.size(), 5u) << "exactly one start message";
}

TEST(GameFlow, TheTutorialStartsAgainUntilItIsWonAndClearsTheFirstHintFlag) {
  MainSceneHarness h;
  PlayerProgress p = Record(0, false);
  // Set in the file to show that the start clears it while the tutorial is not won.
  p.FirstTutorialShown = true;
  h.WriteProgress(p);
  h.Start();
  EXPECT_FALSE(h.Game().Progress.FirstTutorialShown);
  EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Level_A");
}

// The level played after a number of wins: in order, then round and round
// from the repeat index (2 of five levels); each starts with its own values.
TEST(GameFlow, TheLevelFollowsTheWinsAndCyclesAfterTheLast) {
  struct Case {
    int32_t wins;
    const char* level;
    int index;
  } cases[] = {{1, "Level_B", 1}, {3, "Level_D", 3}, {4, "Level_E", 4},
               {5, "Level_C", 2}, {7, "Level_E", 4}, {8, "Level_C", 2}};
  // Below five wins the index equals the wins. From five on it is 2 + (wins - 5) % 3, because
  // levels 2 to 4 repeat: 5 gives 2, 7 gives 4 and 8 gives 2 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wins);
    MainSceneHarness h;
    h.WriteProgress(Record(c.wins, true));
    h.Load();
    h.RecordFlow();
    // The first frame enters PreGameplay, the second Gameplay and the start message.
    h.Frames(2);
    ASSERT_EQ(h.Game().CurrentLevelData->Name(), c.level);
    EXPECT_EQ(h.Count("StartLevel:current"), 1);
    EXPECT_EQ(h.Count("StartTutorial"), 0);
    EXPECT_EQ(h.journal.size(), 5u) << "two states, two announcements each, one start";
    // Starting a level puts its values into this shared configuration. The harness's levels vary
    // with their index, so values left over from another level would show.
    const LevelsConfiguration& levels = *h.content->Levels;
    EXPECT_EQ(levels.StartHeight, 2 + c.index);
    EXPECT_EQ(levels.EnemiesToDefeat, 10 + c.index);
    EXPECT_EQ(levels.VikingsToDefeat, c.index % 2 ? 2 : 0);
    EXPECT_EQ(levels.GridSize, engine::Vec2Int(5, 7));
    EXPECT_EQ(h.CurrentLevel().EnemiesLeft, 10 + c.index);
    EXPECT_EQ(h.CurrentLevel().VikingsLeft, c.index % 2 ? 2 : 0);
    EXPECT_EQ(h.CurrentLevel().CastleHP(), 3);
  }
}

TEST(GameFlow, ASavedLevelResumesByNameWithTheSavedTargets) {
  MainSceneHarness h;
  h.WriteProgress(Saved(1, "Level_D", 2, 4, 1));  // the wins point at Level_B
  h.Load();
  h.RecordFlow();
  h.Frames(2);
  EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Level_D");
  // A resumed level is announced by LoadLevel with its name in place of StartLevel.
  EXPECT_EQ(h.Count("LoadLevel:Level_D"), 1);
  EXPECT_EQ(h.Count("StartLevel:current"), 0);
  ASSERT_NE(h.Game().CurrentGameData, nullptr);
  // The same object, not a copy: the level in play and the progress share one snapshot.
  EXPECT_EQ(h.Game().CurrentGameData, h.Game().Progress.GameData);
  const LevelsConfiguration& levels = *h.content->Levels;
  EXPECT_EQ(levels.EnemiesToDefeat, 4);
  EXPECT_EQ(levels.VikingsToDefeat, 1);
  EXPECT_EQ(levels.StartHeight, 5) << "the formation height is the level's own";
  EXPECT_EQ(h.CurrentLevel().EnemiesLeft, 4);
  EXPECT_EQ(h.CurrentLevel().VikingsLeft, 1);
  EXPECT_EQ(h.CurrentLevel().CastleHP(), 2);
}

TEST(GameFlow, ASnapshotOfAnUnknownLevelIsDroppedWithAWarningAndTheLevelByWinsStarts) {
  MainSceneHarness h;
  h.WriteProgress(Saved(1, "Level_Gone", 2, 4, 1));
  // Capturing starts before Load so that a warning given at any point of the start is counted.
  h.CaptureLog();
  h.Load();
  h.RecordFlow();
  h.Frames(2);
  int warnings = 0;
  for (const auto& line : h.logged)
    warnings += line.rfind("Warning: ", 0) == 0 && line.find("\"Level_Gone\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // The flag and the data are dropped together, so nothing can resume from half a snapshot.
  EXPECT_FALSE(h.Game().Progress.IsLevelSaved);
  EXPECT_EQ(h.Game().Progress.GameData, nullptr);
  EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Level_B");
  EXPECT_EQ(h.Count("StartLevel:current"), 1);
  EXPECT_EQ(h.CurrentLevel().EnemiesLeft, 11);
}

TEST(GameFlow, EveryStateChangeIsAnnouncedBeforeAndAfterEvenWithoutAChange) {
  MainSceneHarness h;
  h.Start();
  // Its address also serves as the owner key of both listeners.
  Journal seen;
  // The game still reports the old state while the first message is sent and the new one during
  // the second. Listeners that ask the game rather than read the arguments depend on this.
  Messenger::AddListener<Message::PreGameStateChange>(&seen, [&](GameState, GameState) {
    seen.push_back(std::string("during pre: ") + GameStateName(h.Game().GetGameState()));
  });
  Messenger::AddListener<Message::PostGameStateChange>(&seen, [&](GameState, GameState) {
    seen.push_back(std::string("during post: ") + GameStateName(h.Game().GetGameState()));
  });
  h.RecordFlow();
  // Setting the state it already has still sends both messages.
  h.Game().SetGameState(GameState::Gameplay);
  EXPECT_EQ(h.journal, (Journal{"pre:Gameplay<Gameplay", "post:Gameplay<Gameplay"}));
  h.Game().GoToMenu();
  EXPECT_EQ(h.Game().PreviousGameState(), GameState::Gameplay);
  EXPECT_EQ(seen, (Journal{"during pre: Gameplay", "during post: Gameplay", "during pre: Gameplay",
                           "during post: Menu"}));
}

TEST(GameFlow, WinningTheTutorialCountsTheWinAndWritesTheFileBeforeMenu) {
  MainSceneHarness h;
  h.Start();
  h.RecordFlow();
  // Filled from the file while the change to Menu is being announced, so its values prove that the
  // write came earlier. It would keep its defaults if that message never came.
  PlayerProgress fileAtMenu;
  Messenger::AddListener<Message::PreGameStateChange>(&fileAtMenu, [&](GameState next, GameState) {
    if (next == GameState::Menu) fileAtMenu = h.FileProgress();
  });

  // The tutorial needs ten enemies, so this one call ends the level, and all state changes happen
  // before it returns.
  EXPECT_TRUE(h.CurrentLevel().UpdateEnemiesLeft(10, 0));
  EXPECT_TRUE(fileAtMenu.TutorialDone);
  EXPECT_EQ(fileAtMenu.Level, 1);
  EXPECT_EQ(fileAtMenu.globalLevelDoneCount, 1);
  EXPECT_FALSE(fileAtMenu.IsLevelSaved);
  EXPECT_EQ(h.journal, (Journal{"pre:GameOverWin<Gameplay", "post:GameOverWin<Gameplay",
                                "pre:Menu<GameOverWin", "post:Menu<GameOverWin"}));

  // Whatever follows the end of the level changes nothing.
  h.journal.clear();
  // A second win would raise Level to 2 if the game did not check that the level is over.
  h.Game().OnLevelWin();
  h.Game().OnLevelLose();
  EXPECT_EQ(h.journal, Journal{});
  EXPECT_EQ(h.Game().Progress.Level, 1);
  EXPECT_EQ(h.FileProgress().Level, 1);
}

TEST(GameFlow, ALossIsNotWrittenSoTheNextStartResumesTheLastWrittenSnapshot) {
  MainSceneHarness h;
  h.WriteProgress(Saved(2, "Level_C", 1, 5, 0));
  h.Start();
  h.RecordFlow();
  // Locks may have been counted during the start already, so only the difference belongs to the
  // loss.
  const int locks = h.locks;
  // The snapshot left the castle one point, so a single hit ends the level.
  Messenger::Broadcast<Message::UpdateHP>();
  EXPECT_EQ(h.Game().GetGameState(), GameState::GameOverLose);
  EXPECT_EQ(h.locks - locks, 1);
  // The loss clears the snapshot in memory only; the file still has it, and that is what the
  // restart below reads.
  EXPECT_FALSE(h.Game().Progress.IsLevelSaved);
  EXPECT_TRUE(h.FileProgress().IsLevelSaved);

  h.journal.clear();
  h.Game().OnLevelWin();
  EXPECT_EQ(h.journal, Journal{}) << "a win after the loss is ignored";

  h.Restart();
  EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Level_C");
  EXPECT_EQ(h.CurrentLevel().CastleHP(), 1);
}

TEST(GameFlow, PauseAndQuitStoreTheQuitTimeAndWriteTheProgressButResumingDoesNot) {
  using namespace std::chrono;
  // 2001-01-01 12:00 is 730,485 days and 12 hours after 0001-01-01 00:00.
  const PlayerProgress::DateTime noon(local_days{year{2001} / 1 / 1} + hours(12));
  const double minutes = 730485.0 * 1440.0 + 720.0;
  // A fixed clock makes the stored quit time an exact number that can be compared.
  GameManager::SetClock([noon] { return noon; });
  EXPECT_DOUBLE_EQ(GameManager::MinutesSinceZeroDate(noon), minutes);

  MainSceneHarness h;
  h.Start();
  // A marker held in memory only: the file shows 7 once something writes the progress, and 0 until
  // then.
  h.Game().Progress.currency = 7;
  h.Engine().SendApplicationPause(false);
  EXPECT_EQ(h.FileProgress().currency, 0) << "coming back from the background writes nothing";
  h.Engine().SendApplicationPause(true);
  EXPECT_EQ(h.FileProgress().currency, 7);
  EXPECT_DOUBLE_EQ(h.FileProgress().appQuitTime, minutes);
  // A new value, so that the write on quit can be told from the one on pause.
  h.Game().Progress.currency = 9;
  h.Engine().SendApplicationQuit();
  EXPECT_EQ(h.FileProgress().currency, 9);

  h.Restart();
  EXPECT_EQ(h.Game().Progress.appQuitDateTime, noon) << "the quit time comes back as a date";
}

TEST(GameFlow, TheRealClockCountsLocalMinutesFromYearOne) {
  // Today lies between 2020 and 2200: 737,424 and 803,168 days after year 1.
  const double now = GameManager::MinutesSinceZeroDate(GameManager::LocalNow());
  // The bounds also catch a wrong unit or epoch: minutes counted from 1970 would fall far below
  // the range.
  EXPECT_GT(now, 737424.0 * 1440.0);
  EXPECT_LT(now, 803168.0 * 1440.0);
}

// A level where the wins point, with enemies placed by hand on the grid and
// in two queues, and barricades from the decoration table.
class SnapshotTest : public ::testing::Test {
 protected:
  // Runs before any scene is loaded, so the added templates and the changed table are in place
  // when a test starts the level.
  void SetUp() override {
    h.extraTemplates.push_back(
        {"TestEnemy", [](engine::GameObject& root) { root.AddComponent<Enemy>(); }});
    h.extraTemplates.push_back(
        {"TestBarricade", [](engine::GameObject& root) { root.AddComponent<Barricade>(); }});
    // Index 1 is the level that a record with one win selects.
    LevelData& b = *h.content->Levels->Levels[1];
    b.Decorations.Set(1, 0, "b");   // front row: node (1, 6)
    b.Decorations.Set(3, 6, "xB");  // entry row: node (3, 0)
  }
  // Creates the enemy through the game's factory, as a child of the enemy manager, then sets type
  // and colour directly. Putting it on a node or in a queue is left to the test.
  Enemy* Make(EnemyType type, MatColor color) {
    auto* enemy =
        h.Resolve<Enemy::Factory>()->Create("TestEnemy", engine::Vec3(0), engine::Quat(1, 0, 0, 0),
                                            &h.Resolve<EnemyManager>()->transform());
    enemy->Type = type;
    enemy->Color = color;
    return enemy;
  }
  MainSceneHarness h;
};

TEST_F(SnapshotTest, RecordsGridEnemiesThenEachQueueHeadFirstThenBarricadesInGridOrder) {
  h.WriteProgress(Record(1, true));
  h.Start();
  GridManager& grid = *h.Resolve<GridManager>();
  // Only enemies placed by the test may appear in the snapshot, or the exact comparison would
  // fail.
  for (GridNode* node : grid.GridToList()) node->Enemy = nullptr;  // the first wave's, if any
  ASSERT_NE(grid.Grid(1, 6)->Barricade, nullptr);
  ASSERT_NE(grid.Grid(3, 0)->Barricade, nullptr);
  // Differs from the 3 points of the other barricade, so the two cannot be mixed up.
  grid.Grid(3, 0)->Barricade->SetHP(2);
  // Placed in the reverse of the expected order, which shows that the snapshot follows the grid
  // and not the order of placement.
  grid.Grid(4, 2)->Enemy = Make(EnemyType::Fire, MatColor::None);
  grid.Grid(0, 1)->Enemy = Make(EnemyType::Regular, MatColor::Red);
  grid.Grid(0, 0)->Enemy = Make(EnemyType::Viking, MatColor::Blue);
  auto& queues = h.Resolve<EnemyManager>()->WaitQueues;
  queues.assign({WaitQueue(0, engine::Vec3(-1, 0, -5), engine::Vec3(-1, 0, -17), 10),
                 WaitQueue(1, engine::Vec3(1, 0, -5), engine::Vec3(1, 0, -17), 10)});
  // Queue 1 is filled first for the same reason: queue 0 must still be recorded first.
  queues[1].Add(Make(EnemyType::Viking, MatColor::Green));
  queues[0].Add(Make(EnemyType::Regular, MatColor::Yellow));
  queues[0].Add(Make(EnemyType::Regular, MatColor::Purple));
  h.CurrentLevel().SetCastleHP(2);
  h.CurrentLevel().EnemiesLeft = 7;
  h.CurrentLevel().VikingsLeft = 1;

  h.Game().SaveLevelData();

  GameData expected("Level_B", 2, 7, 1);
  // Enemies on the grid have true, their node and -1 for queue and place. Waiting ones have false,
  // node (0, 0), then the queue and the place in it, with 0 as the head.
  expected.Enemies = {
      {EnemyType::Viking, MatColor::Blue, true, {0, 0}, -1, -1},
      {EnemyType::Regular, MatColor::Red, true, {0, 1}, -1, -1},
      {EnemyType::Fire, MatColor::None, true, {4, 2}, -1, -1},
      {EnemyType::Regular, MatColor::Yellow, false, {0, 0}, 0, 0},
      {EnemyType::Regular, MatColor::Purple, false, {0, 0}, 0, 1},
      {EnemyType::Viking, MatColor::Green, false, {0, 0}, 1, 0},
  };
  // x counts before y, so (1, 6) comes ahead of (3, 0).
  expected.Barricades = {{{1, 6}, 3}, {{3, 0}, 2}};
  ASSERT_TRUE(h.Game().Progress.IsLevelSaved);
  ASSERT_NE(h.Game().Progress.GameData, nullptr);
  EXPECT_EQ(*h.Game().Progress.GameData, expected);
  EXPECT_EQ(h.Game().CurrentGameData, h.Game().Progress.GameData);
  EXPECT_FALSE(h.FileProgress().IsLevelSaved)
      << "the snapshot stays in memory until the next write";
}

TEST_F(SnapshotTest, NoSnapshotOfTheTutorialBeforeTheFirstWinOrAfterTheLevelEnded) {
  struct Case {
    const char* what;
    PlayerProgress record;
    bool lose;
  } cases[] = {{"tutorial not won", Record(1, false), false},
               {"no level won yet", Record(0, true), false},
               {"level lost", Record(1, true), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.WriteProgress(c.record);
    h.Restart();
    if (c.lose) h.Game().OnLevelLose();
    // A snapshot is planted first, so the call has to remove an old one; simply returning early
    // would leave it in place and fail.
    h.Game().Progress.IsLevelSaved = true;
    h.Game().Progress.GameData = std::make_shared<GameData>("Level_B", 1, 1, 1);
    h.Game().SaveLevelData();
    EXPECT_FALSE(h.Game().Progress.IsLevelSaved);
    EXPECT_EQ(h.Game().Progress.GameData, nullptr);
  }
}

}  // namespace
