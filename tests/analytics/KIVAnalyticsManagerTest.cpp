// Level starts and ends reach the analytics service with the level given as
// the number of levels won before it, as text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/KIVAnalyticsManager.h"
#include "platform/device/Analytics.h"
#include "support/MainSceneHarness.h"

namespace {

using testsupport::MainSceneHarness;

// One report as text: "started <level>" or "finished <level> won|lost <score>".
std::string Describe(const engine::AnalyticsEvent& e) {
  // An event other than the two game ones keeps its own name, so an unexpected report shows up in
  // a failed comparison instead of being dropped.
  std::string text = e.event == "game_started"    ? "started"
                     : e.event == "game_finished" ? "finished"
                                                  : e.event;
  // Absent fields stay visible or are left out: no level name gives "-", no result or score adds
  // nothing. A win on level 0 with score 0 reads "finished 0 won 0".
  text += " " + e.levelName.value_or("-");
  if (e.levelComplete) text += *e.levelComplete ? " won" : " lost";
  if (e.score) text += " " + std::to_string(static_cast<int>(*e.score));
  // Properties are only flagged, which is enough to break an exact match when a report carries
  // some.
  if (!e.properties.empty()) text += " +properties";
  return text;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // Records only what is reported after this call, so its place relative to Load, Start and Frames
  // decides whether the opening start report is seen.
  void Watch() {
    h.Engine().Service<engine::Analytics>().Subscribe(
        [this](const engine::AnalyticsEvent& e) { reports.push_back(Describe(e)); });
  }
  MainSceneHarness h;
  std::vector<std::string> reports;
};

TEST_F(AnalyticsTest, TheFirstLevelReportsItsStartAndItsWinAsLevelZero) {
  h.Load();
  Watch();
  h.Frames(2);
  EXPECT_EQ(reports, std::vector<std::string>{"started -"});
  ASSERT_TRUE(h.CurrentLevel().UpdateEnemiesLeft(10, 0));
  EXPECT_EQ(reports, (std::vector<std::string>{"started -", "finished 0 won 0"}))
      << "the win is reported before the level count rises, and Menu reports nothing";
  // The same win must also be in the service's file, with the level as quoted text directly after
  // the event name.
  const std::string lines = h.data.Read(engine::Analytics::FILE_NAME);
  EXPECT_NE(lines.find("\"event\":\"game_finished\",\"levelName\":\"0\""), std::string::npos)
      << lines;
}

TEST_F(AnalyticsTest, ALossAfterThreeWinsIsReportedAsLevelThreeLost) {
  PlayerProgress p;
  p.Level = 3;
  p.TutorialDone = true;
  h.WriteProgress(p);
  h.Load();
  Watch();
  h.Frames(2);
  // The three broadcasts together must yield a single loss report.
  for (int i = 0; i < 3; ++i) Messenger::Broadcast<Message::UpdateHP>();
  EXPECT_EQ(reports, (std::vector<std::string>{"started -", "finished 3 lost 0"}));
}

TEST_F(AnalyticsTest, OnlyGameplayAndTheTwoEndsAreReported) {
  h.Start();
  Watch();
  h.Game().Progress.Level = 12;
  KIVAnalyticsManager& manager = *h.Resolve<KIVAnalyticsManager>();
  // The first argument is the state being entered. Each of these is entered from Gameplay, so
  // leaving play alone must report nothing.
  for (GameState quiet : {GameState::SplashScreen, GameState::Settings, GameState::PreGameplay,
                          GameState::Pause, GameState::Menu})
    manager.OnGameStateChange(quiet, GameState::Gameplay);
  EXPECT_EQ(reports, std::vector<std::string>{});
  manager.OnGameStateChange(GameState::Gameplay, GameState::PreGameplay);
  // Calling the manager directly plays no level, so the count stays 12 for both ends.
  manager.OnGameStateChange(GameState::GameOverWin, GameState::Gameplay);
  manager.OnGameStateChange(GameState::GameOverLose, GameState::Gameplay);
  EXPECT_EQ(reports,
            (std::vector<std::string>{"started -", "finished 12 won 0", "finished 12 lost 0"}));
}

}  // namespace
