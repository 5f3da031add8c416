// The bot plays levels of the game's own content while the board is checked
// after every frame: no enemy on a barricade cell, none on two cells, the
// counters never below zero, the castle's hit points never rising within a
// level, and no level reported stuck. The suite plays a few levels;
// TAPFORT_SOAK_LEVELS=200 under the asan preset is the long soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "app/bots/AutoPlayer.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"

namespace {

int SoakLevels() {
  const char* text = std::getenv("TAPFORT_SOAK_LEVELS");
  return text ? std::max(1, std::atoi(text)) : 6;
}

// What is wrong with the board now, or nothing.
std::string Broken(GridManager& grid) {
  std::map<const Enemy*, int> cells;
  for (GridNode* n : grid.GridToList()) {
    if (!n->Enemy) continue;
    const std::string at = "(" + std::to_string(n->X) + ", " + std::to_string(n->Y) + ")";
    if (n->Barricade) return "an enemy on the barricade cell " + at;
    if (++cells[n->Enemy] > 1) return "one enemy on two cells, the second " + at;
  }
  return {};
}

TEST(SoakTest, TheBotPlaysLevelsWithTheBoardSoundAfterEveryFrame) {
  testsupport::ScratchDir data;
  engine::Log::SetMirrorToStderr(false);
  engine::Paths::SetPersistentDataPath(data.Path());
  engine::Random::InitState(11);
  auto content = ContentLoader::LoadOrThrow(engine::Paths::DefaultResourcesPath());
  {
    engine::Engine engine;
    MainScene::Register(engine, content);
    engine.Scenes().LoadSceneNow(MainScene::NAME);
    engine::HeadlessRunner runner(engine);
    TurnWatch watch(engine);
    std::ostringstream report;
    const int levels = SoakLevels();
    auto bot = AutoPlayer::Bot(runner, watch, levels, report);
    int hp = -1;
    long frames = 0;
    const long maxFrames = 60L * 60 * 20 * levels;  // twenty simulated minutes a level
    while (bot->Step() && frames++ < maxFrames) {
      runner.RunFrame();
      GameManager* game = watch.Game();
      GridManager* grid = watch.Grid();
      if (!game || !grid || !game->CurrentLevel || !game->CurrentLevelData) continue;
      const std::string problem = Broken(*grid);
      ASSERT_TRUE(problem.empty()) << problem << " on level " << watch.LevelName() << "\n"
                                   << report.str();
      const Level& now = *game->CurrentLevel;
      ASSERT_GE(now.EnemiesLeft, 0);
      ASSERT_GE(now.VikingsLeft, 0);
      // Within a level's play the castle only loses points; a level starts
      // (after the menu or pre-gameplay states) with its castle afresh.
      if (game->GetGameState() != GameState::Gameplay) {
        hp = -1;
        continue;
      }
      ASSERT_FALSE(hp >= 0 && now.CastleHP() > hp)
          << "the castle rose from " << hp << " to " << now.CastleHP() << " hit points on "
          << watch.LevelName();
      hp = now.CastleHP();
    }
    EXPECT_TRUE(bot->Done()) << report.str();
    const std::string lines = report.str();
    EXPECT_EQ(lines.find(" stuck "), std::string::npos) << lines;
    int played = 0;
    for (size_t at = lines.find("level "); at != std::string::npos;
         at = lines.find("\nlevel ", at + 1))
      ++played;
    EXPECT_EQ(played, levels) << lines;
  }
  engine::Paths::SetPersistentDataPath("");
  engine::Log::SetMirrorToStderr(true);
}

}  // namespace
