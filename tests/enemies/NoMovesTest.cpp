// A board that would take no tap (no two neighbours of one colour, no
// special enemy) is re-coloured from the level's colours until it takes one,
// with a short "No moves" notice and a log line (not an analytics event); places,
// kinds and counters stay. Where no two enemies stand together, one of them
// becomes a modifier instead, and where none can, the enemies march on as
// after a turn. A board with a move is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/ContentLoader.h"
#include "grid/TurnRules.h"
#include "persistence/Encryptor.h"
#include "platform/ui/Text.h"
#include "support/ProgramRun.h"
#include "support/TurnHarness.h"
#include "types/GUIScreenType.h"
#include "ui/GUIManager.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

int Logged(const TurnHarness& h, const std::string& part) {
  int n = 0;
  for (const auto& line : h.logged) n += line.find(part) != std::string::npos;
  return n;
}

// A resumed level of 5 x 7 with the notice's screen in the content and its
// log captured.
struct Resumed {
  explicit Resumed(const Rows& board, int level = 2, bool modIntroduced = true) {
    h.content->GUI->AllGUIScreens.push_back(
        {TemplateNames::NO_MOVES_NOTICE, GUIScreenType::Reshuffle});
    h.AddLevel("Stuck", 5, 7, 3);
    h.CaptureLog();
    h.WriteProgress(TurnHarness::Resume(level, "Stuck", board, 6, 17, 2, modIntroduced));
    h.Start();
  }
  // The cell as the board gives it ("nr"), by grid node.
  static std::string Written(const Rows& board, int x, int y) {
    std::istringstream cells(board[board.size() - 1 - static_cast<size_t>(y)]);
    std::string cell;
    for (int i = 0; i <= x; ++i) cells >> cell;
    return cell;
  }
  int Logged(const std::string& part) const { return ::Logged(h, part); }
  GUIScreen* Notice() {
    auto* gui = h.Scene().FindObjectOfType<GUIManager>();
    if (!gui) return nullptr;
    for (GUIScreen* screen : gui->AllOpenedUIScreens())
      if (screen && screen->GUIScreenType == GUIScreenType::Reshuffle) return screen;
    return nullptr;
  }

  TurnHarness h;
};

// Red and blue in a checkerboard, a viking among them: nothing to tap.
const Rows kDead = {
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    "nr nb nr nb nr",  //
    "nb nr vb nr nb",  //
    "nr nb nr nb nr",
};

TEST(NoMovesTest, ADeadBoardIsRecolouredUntilATapIsTakenWithANoticeAndALogLine) {
  Resumed r(kDead);
  TurnHarness& h = r.h;
  const int mask = h.content->Gameplay->InputLayerMask;
  EXPECT_TRUE(h.Grid().AnyTapAccepted(mask));
  EXPECT_EQ(h.Count("NoMoves"), 1);
  for (GridNode* n : h.Grid().GridToList()) {
    const std::string written = Resumed::Written(kDead, n->X, n->Y);
    const std::string now = BoardDump::Cell(*n);
    EXPECT_EQ(now.substr(0, 1), written.substr(0, 1))
        << "places and kinds are kept at " << n->X << "," << n->Y;
    if (n->Enemy) {
      EXPECT_TRUE(n->Enemy->Color == MatColor::Blue || n->Enemy->Color == MatColor::Red)
          << "colours of the level's own set";
    }
  }
  EXPECT_EQ(h.Level().EnemiesLeft, 17);
  EXPECT_EQ(h.Level().VikingsLeft, 2);
  EXPECT_EQ(h.Level().CastleHP(), 6);
  EXPECT_EQ(r.Logged("No moves on level \"Stuck\": 15 enemies re-coloured"), 1)
      << ::testing::PrintToString(h.logged);
  // The publisher's analytics hear of level starts and ends only: the
  // re-colouring stays in the game's log.
  const std::string analytics = h.data.Read("analytics.jsonl");
  EXPECT_EQ(analytics.find("no_moves"), std::string::npos) << analytics;
  EXPECT_NE(analytics.find(R"("event":"game_started")"), std::string::npos) << analytics;
  for (const std::string& line : testsupport::Lines(analytics))
    EXPECT_TRUE(line.rfind(R"({"event":"game_started")", 0) == 0 ||
                line.rfind(R"({"event":"game_finished")", 0) == 0)
        << line;

  // The notice says so, and goes by itself.
  GUIScreen* notice = r.Notice();
  ASSERT_NE(notice, nullptr);
  bool says = false;
  for (auto* text : notice->gameObject().GetComponentsInChildren<engine::ui::Text>(true))
    says |= text->text == "No moves";
  EXPECT_TRUE(says);
  h.Seconds(GUIManager::NO_MOVES_SECONDS + 1);
  EXPECT_EQ(r.Notice(), nullptr);

  // The re-coloured board plays on.
  ASSERT_TRUE(h.Settle());
  GridNode* move = nullptr;
  for (GridNode* n : h.Grid().GridToList())
    if (!move && h.Grid().AcceptsTap(n, mask)) move = n;
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(h.TapCell(move->X, move->Y));
}

TEST(NoMovesTest, ABoardWithAMoveIsLeftAsItIs) {
  const struct {
    const char* what;
    Rows board;
  } cases[] = {
      {"a pair of one colour",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        "nb nr nb nr nb", "nr nb nr nb nb"}},
      {"a lone fire enemy",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        "nb nr nb nr nb", "nr nb f- nb nr"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Resumed r(c.board);
    for (GridNode* n : r.h.Grid().GridToList())
      EXPECT_EQ(BoardDump::Cell(*n), Resumed::Written(c.board, n->X, n->Y)) << n->X << "," << n->Y;
    EXPECT_EQ(r.h.Count("NoMoves"), 0);
    EXPECT_EQ(r.Notice(), nullptr);
    EXPECT_EQ(r.Logged("No moves"), 0) << ::testing::PrintToString(r.h.logged);
  }
}

// Lone enemies apart, a viking among them: no colouring makes a move, so
// one regular enemy becomes a modifier as a big combo's reward does (only
// lightning on the second level, where the second tutorial then shows it).
// The snapshot holds it, so a resume shows the same board; then it is tapped.
TEST(NoMovesTest, LoneEnemiesApartGetAModifierThatATapTakes) {
  const Rows apart = {
      ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
      "nr .. vb .. ..", ".. .. .. .. ..", "nb .. nr .. nb",
  };
  const struct {
    int level;
    bool introduced;
  } cases[] = {{2, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Resumed r(apart, c.level, c.introduced);
    TurnHarness& h = r.h;
    const int mask = h.content->Gameplay->InputLayerMask;
    ASSERT_EQ(h.Count("NoMoves"), 1);
    GridNode* turned = nullptr;
    for (GridNode* n : h.Grid().GridToList()) {
      const std::string written = Resumed::Written(apart, n->X, n->Y);
      if (written[0] == 'n' && n->Enemy && n->Enemy->Type != EnemyType::Regular) {
        EXPECT_EQ(turned, nullptr) << "a second modifier at " << n->X << "," << n->Y;
        turned = n;
      } else {
        EXPECT_EQ(BoardDump::Cell(*n), written) << n->X << "," << n->Y;
      }
    }
    ASSERT_NE(turned, nullptr) << h.Board();
    const int x = turned->X, y = turned->Y;
    EXPECT_TRUE(TurnRules::IsModifier(turned->Enemy->Type));
    if (c.level == 1) EXPECT_EQ(turned->Enemy->Type, EnemyType::Lighting);
    EXPECT_EQ(r.Logged(std::string("No moves on level \"Stuck\": an enemy turned into a ") +
                       EnemyTypeName(turned->Enemy->Type) + " enemy"),
              1)
        << ::testing::PrintToString(h.logged);
    EXPECT_EQ(h.Level().EnemiesLeft, 17);
    EXPECT_EQ(h.Level().VikingsLeft, 2);
    h.Seconds(1.5);
    EXPECT_EQ(h.Count("ShowSecondTutorial"), c.introduced ? 0 : 1);

    const std::string given = h.Board();
    h.QuitAndRestart();
    EXPECT_EQ(h.Count("NoMoves"), 0) << "saved with its modifier";
    EXPECT_EQ(h.Board(), given);
    if (!c.introduced) continue;
    ASSERT_TRUE(h.Settle());
    EXPECT_TRUE(h.Grid().AcceptsTap(h.Grid().Grid(x, y), mask));
    EXPECT_TRUE(h.TapCell(x, y));
  }
}

// Lone vikings apart: none may become a modifier, so the enemies march on
// as after a turn (re-packed to start at the march's row, the blows, the
// advance) and the next wave comes, after which the board takes a tap.
TEST(NoMovesTest, LoneVikingsApartMarchOnAndTheNextWaveComes) {
  const Rows vikings = {
      "vr .. vb .. vr", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
      ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
  };
  Resumed r(vikings);
  TurnHarness& h = r.h;
  ASSERT_TRUE(h.Settle());
  EXPECT_EQ(r.Logged("No moves on level \"Stuck\": the enemies march on"), 1)
      << ::testing::PrintToString(h.logged);
  const std::vector<std::string> march = {"LockInput:true", "NoMoves", "AttackCastle:0",
                                          "EnemiesApproach:2", "LockInput:true"};
  const auto at = std::search(h.journal.begin(), h.journal.end(), march.begin(), march.end());
  EXPECT_NE(at, h.journal.end()) << ::testing::PrintToString(h.journal);
  EXPECT_EQ(h.Count("NoMoves"), 1);
  for (int x : {0, 2, 4}) {
    const Enemy* viking = h.Grid().Grid(x, 2)->Enemy;
    EXPECT_TRUE(viking && viking->Type == EnemyType::Viking) << x << "\n" << h.Board();
  }
  EXPECT_EQ(h.Level().CastleHP(), 6);
  EXPECT_EQ(h.Level().VikingsLeft, 2);
  EXPECT_TRUE(h.Grid().AnyTapAccepted(h.content->Gameplay->InputLayerMask)) << h.Board();
}

}  // namespace

namespace {

// A dead board resumed and quit at once is saved as the resume left it: the
// re-coloured board with the snapshot's counters, so the next start plays
// it on without re-colouring again. (The re-colouring used to save while the
// level object had not yet taken the snapshot's counters, and replaced the
// very snapshot the other start listeners were still reading.)
TEST(NoMovesTest, ADeadBoardResumedAndQuitAtOnceIsSavedAsTheResumeLeftIt) {
  Resumed r(kDead);
  TurnHarness& h = r.h;
  ASSERT_EQ(h.Count("NoMoves"), 1);
  const std::string recoloured = h.Board();
  h.QuitAndRestart();
  EXPECT_EQ(h.Count("NoMoves"), 0) << "saved re-coloured, not dead";
  EXPECT_EQ(h.Board(), recoloured);
  EXPECT_EQ(h.Level().CastleHP(), 6);
  EXPECT_EQ(h.Level().EnemiesLeft, 17);
  EXPECT_EQ(h.Level().VikingsLeft, 2);
  ASSERT_TRUE(h.Game().Progress.GameData);
  EXPECT_EQ(h.Game().Progress.GameData->CastleHP, 6);
  EXPECT_EQ(h.Game().Progress.GameData->EnemiesLeft, 17);
}

}  // namespace

// Progress files of the game's own content whose saved board has no move:
// one reproduced by fuzzing the snapshot, one saved by a quit of the bot
// (seed 33, frame 4600: the snapshot is taken at the wave, before the board
// settles and is re-coloured). Each resumes, is re-coloured once and plays
// to its end with hit points and counters inside their bounds at every
// frame. The fuzz build runs both under the address sanitizer (they seed
// the snapshot target's corpus).
TEST(NoMovesTest, SavedDeadBoardsOfTheGameResumeAndPlayToTheirEnd) {
  static const ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
  ASSERT_TRUE(loader.Ok());
  for (const char* fixture : {"kivpp-dead-board-snapshot", "kivpp-dead-board-quit"}) {
    SCOPED_TRACE(fixture);
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(false);
    testsupport::ScratchDir data;
    engine::Paths::SetPersistentDataPath(data.Path());
    std::filesystem::copy_file(std::string(TAPFORT_FIXTURES_DIR) + "/" + fixture,
                               data.File("kivpp"));
    PlayerProgress saved;
    std::string problem;
    ASSERT_TRUE(PlayerProgressHelper::FromJson(Encryptor::DecryptBase64(data.Read("kivpp")), saved,
                                               problem))
        << problem;
    ASSERT_TRUE(saved.IsLevelSaved && saved.GameData);
    const GameData snapshot = *saved.GameData;
    const int maxHP = loader.Content()->Levels->MaxHP;

    engine::Random::InitState(1);
    int recolourings = 0;
    const int logId = engine::Log::Subscribe([&](const engine::LogMessage& m) {
      recolourings += m.text.rfind("No moves on level", 0) == 0;
    });
    {
      engine::Engine engine;
      TurnWatch watch(engine);
      engine::HeadlessRunner runner(engine);
      MainScene::Register(engine, loader.Content());
      engine.Scenes().LoadSceneNow(MainScene::NAME);
      std::ostringstream out;
      auto bot = AutoPlayer::Bot(runner, watch, 1, out);
      int frames = 0;
      for (; bot->Step() && frames < 60 * 600; ++frames) {
        runner.RunFrame();
        const GameManager* game = watch.Game();
        if (!game || !game->CurrentLevel || game->GetGameState() != GameState::Gameplay) continue;
        const ::Level& level = *game->CurrentLevel;
        ASSERT_GE(level.CastleHP(), 0) << "frame " << frames;
        ASSERT_LE(level.CastleHP(), snapshot.CastleHP) << "frame " << frames;
        ASSERT_LE(snapshot.CastleHP, maxHP);
        ASSERT_GE(level.EnemiesLeft, 0) << "frame " << frames;
        ASSERT_LE(level.EnemiesLeft, snapshot.EnemiesLeft) << "frame " << frames;
        ASSERT_GE(level.VikingsLeft, 0) << "frame " << frames;
        ASSERT_LE(level.VikingsLeft, snapshot.VikingsLeft) << "frame " << frames;
      }
      EXPECT_TRUE(bot->Done()) << "the level did not end in " << frames << " frames";
      EXPECT_EQ(bot->LevelsPlayed(), 1);
      const std::string line = out.str();
      EXPECT_TRUE(line.find(" won ") != std::string::npos ||
                  line.find(" lost ") != std::string::npos)
          << line;
      EXPECT_EQ(line.rfind("level " + std::to_string(saved.Level) + " " + snapshot.LevelName, 0),
                0u)
          << "the saved level was the one played: " << line;
    }
    engine::Log::Unsubscribe(logId);
    EXPECT_EQ(recolourings, 1);
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
}

namespace {

// The first level has no modifiers: its walls let each wave put two lone
// enemies apart, so the wave's end marches on instead of opening the input
// (once, though both queues end the wave), until the walls break and a
// wave leaves a move.
TEST(NoMovesTest, TheFirstLevelsDeadBoardMarchesOnUntilAWaveLeavesAMove) {
  TurnHarness h;
  h.AddLevel("Walls", 3, 3, 3, 50, 0, 0, {". . .", "b . b", ". b ."});
  auto& levels = h.content->Levels->Levels;
  std::rotate(levels.begin(), levels.end() - 1, levels.end());
  h.CaptureLog();
  h.WriteProgress(TurnHarness::Fresh(0));
  h.Start();
  ASSERT_TRUE(h.Settle(60 * 60)) << h.Board();
  ASSERT_EQ(h.Watch().LevelOutcome(), TurnWatch::Outcome::Playing) << h.Board();
  const int marches = Logged(h, "No moves on level \"Walls\": the enemies march on");
  EXPECT_GE(marches, 1) << ::testing::PrintToString(h.logged);
  EXPECT_EQ(h.Count("NoMoves"), marches);
  // One march per wave, though each of the two queues ends it.
  bool marching = false;
  for (const std::string& e : h.journal) {
    if (e == "NoMoves") {
      EXPECT_FALSE(marching) << "two marches for one wave: " << ::testing::PrintToString(h.journal);
      marching = true;
    }
    if (e.rfind("EnemiesApproach", 0) == 0) marching = false;
  }
  // The input opened only on the board that takes a tap.
  const auto lastMarch = std::find_if(h.journal.rbegin(), h.journal.rend(), [](const auto& e) {
    return e.rfind("EnemiesApproach", 0) == 0;
  });
  EXPECT_EQ(std::count(h.journal.rbegin(), lastMarch, "LockInput:false"),
            std::count(h.journal.begin(), h.journal.end(), "LockInput:false"))
      << ::testing::PrintToString(h.journal);
  const int mask = h.content->Gameplay->InputLayerMask;
  GridNode* move = nullptr;
  for (GridNode* n : h.Grid().GridToList())
    if (!move && h.Grid().AcceptsTap(n, mask)) move = n;
  ASSERT_NE(move, nullptr) << h.Board();
  EXPECT_TRUE(h.TapCell(move->X, move->Y));
}

}  // namespace
