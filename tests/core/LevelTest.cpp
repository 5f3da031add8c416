// The level object: the castle's hit points and the loss, the counters and
// the win with the flight of the survivors, the castle shake, and which
// decorations and tutorials a level starts with.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/Level.h"
#include "input/SecondTutorial.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "support/MainSceneHarness.h"

namespace {

using testsupport::MainSceneHarness;

PlayerProgress Record(int32_t level, bool tutorialDone, bool modIntroduced = false) {
  PlayerProgress p;
  p.Level = level;
  p.TutorialDone = tutorialDone;
  p.ModIntroduced = modIntroduced;
  return p;
}

TEST(LevelCastle, TheLastHitPointLosesTheLevelOnceAndLocksInput) {
  MainSceneHarness h;
  h.WriteProgress(Record(1, true));
  h.Start();
  h.RecordFlow();
  Level& level = h.CurrentLevel();
  ASSERT_EQ(level.CastleHP(), 3);
  const int locks = h.locks;
  Messenger::Broadcast<Message::UpdateHP>();
  Messenger::Broadcast<Message::UpdateHP>();
  EXPECT_EQ(level.CastleHP(), 1);
  EXPECT_EQ(h.Game().GetGameState(), GameState::Gameplay);
  EXPECT_EQ(h.locks, locks);

  Messenger::Broadcast<Message::UpdateHP>();
  EXPECT_EQ(level.CastleHP(), 0);
  EXPECT_EQ(h.Game().GetGameState(), GameState::GameOverLose);
  EXPECT_EQ(h.locks, locks + 1);
  EXPECT_EQ(h.Count("pre:GameOverLose<Gameplay"), 1);

  Messenger::Broadcast<Message::UpdateHP>();
  EXPECT_EQ(level.CastleHP(), -1);
  EXPECT_EQ(h.locks, locks + 1) << "below zero nothing more happens";
  EXPECT_EQ(h.Count("pre:GameOverLose<Gameplay"), 1);
}

// After each elimination the level answers first (before the HUD) whether it
// is won; the counters never go below zero.
TEST(LevelCastle, EliminationsCountDownAndTheLevelAnswersWhetherItIsWon) {
  struct Case {
    int32_t enemiesLeft, vikingsLeft, count, vikingCount;
    int32_t enemiesAfter, vikingsAfter;
    bool won;
  } cases[] = {
      {3, 0, 5, 0, 0, 0, true},  {0, 2, 4, 1, 0, 1, false}, {4, 1, 2, 1, 2, 0, false},
      {5, 1, 5, 0, 0, 1, false}, {1, 1, 1, 1, 0, 0, true},  {6, 0, 0, 0, 6, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.enemiesLeft) + "/" + std::to_string(c.vikingsLeft) + " - " +
                 std::to_string(c.count) + "/" + std::to_string(c.vikingCount));
    MainSceneHarness h;
    h.WriteProgress(Record(1, true));
    h.Load();
    // Like the HUD, it listens at priority 0, here even before the level exists.
    std::vector<std::string> answers;
    Messenger::AddListener<Message::OnCombo>(&answers, [&](int, int) {
      answers.push_back("hud");
      return true;
    });
    h.Frames(2);
    Level& level = h.CurrentLevel();
    level.EnemiesLeft = c.enemiesLeft;
    level.VikingsLeft = c.vikingsLeft;
    Messenger::Broadcast<Message::OnCombo>(
        c.count, c.vikingCount, [&](bool result) { answers.push_back(result ? "true" : "false"); });
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], c.won ? "true" : "false") << "the level answers before the HUD";
    EXPECT_EQ(answers[1], "hud");
    EXPECT_EQ(level.EnemiesLeft, c.enemiesAfter);
    EXPECT_EQ(level.VikingsLeft, c.vikingsAfter);
    EXPECT_EQ(h.Game().GetGameState(), c.won ? GameState::Menu : GameState::Gameplay);
  }
}

TEST(LevelCastle, TheTutorialLevelIgnoresVikingsSoItsEnemiesAloneWinIt) {
  MainSceneHarness h;
  h.WriteProgress(Record(1, false));  // Level_B, which has vikings, as the tutorial
  h.Start();
  Level& level = h.CurrentLevel();
  EXPECT_EQ(level.EnemiesLeft, 11);
  EXPECT_EQ(level.VikingsLeft, 0);
  EXPECT_TRUE(level.UpdateEnemiesLeft(11, 0));
  EXPECT_TRUE(h.Game().Progress.TutorialDone);
}

TEST(LevelCastle, TheSurvivorsRunATenthOfASecondAfterTheWinOnRealTime) {
  MainSceneHarness h;
  h.WriteProgress(Record(1, true));
  h.Start();
  h.RecordFlow();
  engine::Time::SetTimeScale(0);  // the game stands still; the flight does not wait for it
  ASSERT_TRUE(h.CurrentLevel().UpdateEnemiesLeft(100, 100));
  EXPECT_EQ(h.Count("Run"), 0);
  h.Frames(5);
  EXPECT_EQ(h.Count("Run"), 0);
  h.Frames(2);
  EXPECT_EQ(h.Count("Run"), 1);
  h.Frames(30);
  EXPECT_EQ(h.Count("Run"), 1);
}

TEST(LevelCastle, EachHitShakesTheCastleFromItsRestPose) {
  engine::Random::InitState(7);
  MainSceneHarness h;
  h.WriteProgress(Record(1, true));
  h.Start();
  engine::Transform& castle = *h.CurrentLevel().castleTransform;
  const engine::Vec3 restPosition = castle.LocalPosition();
  const engine::Vec3 restScale = castle.LocalScale();

  Messenger::Broadcast<Message::OnAttack>();
  h.Frames(4);
  ASSERT_GT(glm::length(castle.LocalPosition() - restPosition), 1e-4f) << "the position shakes";
  ASSERT_GT(glm::length(castle.LocalScale() - restScale), 1e-4f) << "the scale shakes";

  // A second blow in the middle of the first starts again from the rest pose,
  // so when it has played out the castle stands exactly where it stood.
  Messenger::Broadcast<Message::OnAttack>();
  h.Frames(30);
  EXPECT_LT(glm::length(castle.LocalPosition() - restPosition), 1e-5f);
  EXPECT_LT(glm::length(castle.LocalScale() - restScale), 1e-5f);
}

// The second tutorial waits on the level after the tutorial level until it
// has run; that level keeps all the decorations of its template. Every other
// level shows one decoration and has the second tutorial switched off.
TEST(LevelCastle, DecorationsAndTheSecondTutorialFollowTheProgress) {
  struct Case {
    bool tutorialDone, modIntroduced;
    bool secondTutorial;
    int visualsShown;
  } cases[] = {{false, false, false, 1}, {true, true, false, 1}, {true, false, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tutorialDone ? "tutorial done" : "tutorial level") +
                 (c.modIntroduced ? ", modifiers introduced" : ""));
    MainSceneHarness h;
    h.WriteProgress(Record(1, c.tutorialDone, c.modIntroduced));
    h.Start();
    Level& level = h.CurrentLevel();
    ASSERT_EQ(level.visuals.size(), 3u);
    int shown = 0;
    for (engine::GameObject* v : level.visuals) shown += v->ActiveSelf();
    EXPECT_EQ(shown, c.visualsShown);
    const auto* tutorial = level.GetComponent<SecondTutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(level.SecTutorial(), tutorial);
    EXPECT_EQ(tutorial->Enabled(), c.secondTutorial);
    EXPECT_EQ(tutorial->handPrefab, "TestHand");
    EXPECT_EQ(tutorial->darkBckgdPrefab, "TestBackground");
  }
}

}  // namespace
