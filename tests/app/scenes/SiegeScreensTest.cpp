// What the player sees of the siege, through the real game on the headless
// engine with the game's own content: the castle's hit points and the
// enemies marked to strike next, the stars of a win and what a loss left, the
// goal and first-time cards, the idle hint, and the pause button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/templates/ScreenTemplates.h"
#include "app/templates/SettingsTemplates.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/Messenger.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "ui/CastleThreat.h"
#include "ui/GUIGameplay.h"
#include "ui/GUIResult.h"
#include "ui/GamePause.h"
#include "ui/IdleHint.h"
#include "ui/LevelCards.h"

namespace {

class SiegeScreens : public ::testing::Test, public testsupport::GameHarness {
 protected:
  engine::Vec2 CentreOf(GUIScreenType screen, const char* part) {
    GUIScreen* s = Screen(screen);
    EXPECT_NE(s, nullptr);
    engine::GameObject* o = s ? s->gameObject().FindChild(part) : nullptr;
    EXPECT_NE(o, nullptr) << part;
    return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenCenter() : engine::Vec2(-1);
  }
  // A tap on the board's best group: true when it started a turn.
  bool TapBoard() {
    const int mask = 1 << 3;
    auto candidates = AutoPlayer::Candidates(*watch->Grid(), mask);
    if (candidates.empty()) return false;
    auto point = AutoPlayer::AimAt(*candidates.front()->Enemy, mask);
    if (!point) return false;
    const int turns = watch->Turns();
    runner->Tap(*point);
    return watch->Turns() > turns;
  }
};

// While input is open the enemies that will strike the castle at the end
// of the next turn are marked, and the bar shows their cost: on a full grid
// every front-row enemy is marked; after a tap every column the turn did not
// thin strikes with all its marked enemies, and nobody unmarked strikes; the
// bar's number follows the hits.
TEST_F(SiegeScreens, TheNextStrikesAreMarkedAndTheBarCountsThem) {
  constexpr int kLevel = 3;
  Start(Record(kLevel), [](GameContent& c) {
    LevelData& level = *c.Levels->Levels[kLevel];
    level.StartHeight = level.Decorations.GridSize().y;  // a full grid
    level.ClearDecorations();                            // no barricade in the way
  });
  ASSERT_TRUE(Settle());
  GridManager& grid = *watch->Grid();
  GUIScreen* screen = Screen(GUIScreenType::Gameplay);
  ASSERT_NE(screen, nullptr);
  auto& hud = *screen->GetComponent<GUIGameplay>();
  auto& threat = *screen->GetComponent<CastleThreat>();
  const int max = watch->Game()->CurrentLevel->CastleHP();
  EXPECT_EQ(hud.hpTMP->text, std::to_string(max) + "/" + std::to_string(max));

  auto frontRow = [&grid] {
    std::set<Enemy*> front;
    for (int x = 0; x < grid.Width(); ++x)
      if (Enemy* e = grid.Grid(x, grid.Height() - 1)->Enemy) front.insert(e);
    return front;
  };
  auto marked = [&threat] {
    auto list = threat.Marked();
    return std::set<Enemy*>(list.begin(), list.end());
  };
  EXPECT_EQ(marked(), frontRow());
  EXPECT_EQ(static_cast<int>(marked().size()), grid.Width());
  for (GridNode* node : grid.GridToList())
    if (node->Enemy) EXPECT_EQ(node->Enemy->ThreatShown(), marked().count(node->Enemy) == 1);
  EXPECT_TRUE(hud.threatTMP->gameObject().ActiveInHierarchy());
  EXPECT_EQ(hud.threatTMP->text, "-" + std::to_string(grid.Width()));

  for (int turn = 0; turn < 4 && watch->LevelOutcome() == TurnWatch::Outcome::Playing; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const std::set<Enemy*> before = marked();
    std::vector<int> columns(grid.Width());
    for (GridNode* node : grid.GridToList()) columns[node->X] += node->Enemy != nullptr;
    std::vector<Enemy*> struck;
    std::vector<int> after(grid.Width());
    auto onAttack = [&](const std::vector<Enemy*>& attackers) {
      struck = attackers;
      for (GridNode* node : grid.GridToList()) after[node->X] += node->Enemy != nullptr;
    };
    Messenger::AddListener<Message::AttackCastle>(this, onAttack, ListenerPriority::OBSERVER_FIRST);
    const int hp = watch->Game()->CurrentLevel->CastleHP();
    ASSERT_TRUE(TapBoard());
    EXPECT_TRUE(marked().empty()) << "the marks go while the turn runs";
    EXPECT_FALSE(hud.threatTMP->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(runner->RunUntil(
        [this] { return watch->Settled() || watch->LevelOutcome() != TurnWatch::Outcome::Playing; },
        1800));
    Messenger::RemoveListener<Message::AttackCastle>(this, onAttack);
    for (Enemy* e : struck) EXPECT_EQ(before.count(e), 1u) << "an unmarked enemy struck";
    for (Enemy* e : before) {
      const GridNode* node = grid.NodeOf(e);
      if (!node || columns[node->X] != after[node->X]) continue;  // the turn thinned its column
      EXPECT_NE(std::find(struck.begin(), struck.end(), e), struck.end())
          << "a marked enemy in an untouched column did not strike";
    }
    const int now = watch->Game()->CurrentLevel->CastleHP();
    EXPECT_EQ(now, hp - static_cast<int>(struck.size()));
    runner->RunFrames(60);  // the blows land
    EXPECT_EQ(hud.hpTMP->text, std::to_string(std::max(now, 0)) + "/" + std::to_string(max));
    if (watch->LevelOutcome() != TurnWatch::Outcome::Playing) break;
    EXPECT_EQ(hud.ThreatShown(), std::min(static_cast<int>(marked().size()), now));
  }
}

// A won level's stars follow the castle's hit points and come onto the win
// card one by one; the progress file keeps the best, and a worse win of the
// same level later leaves it.
TEST_F(SiegeScreens, StarsFollowTheHitPointsAndTheBestSurvivesARestart) {
  constexpr int kLevel = 3;
  auto tune = [](GameContent& c) { c.Levels->Levels[kLevel]->EnemiesToDefeat = 2; };
  struct Case {
    int hp, stars, best;
  };
  const Case cases[] = {{10, 3, 3}, {6, 2, 3}, {2, 1, 3}};
  PlayerProgress progress = Record(kLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + " hit points");
    Start(progress, tune);
    ASSERT_TRUE(Settle());
    const std::string name = watch->Game()->CurrentLevelData->Name();
    watch->Game()->CurrentLevel->SetCastleHP(c.hp);
    ASSERT_TRUE(TapBoard());
    ASSERT_TRUE(
        runner->RunUntil([this] { return Screen(GUIScreenType::GameoverWin) != nullptr; }, 600));
    auto* result = Screen(GUIScreenType::GameoverWin)->GetComponentInChildren<GUIResult>();
    ASSERT_NE(result, nullptr);
    runner->RunFrames(1);
    EXPECT_EQ(result->StarsShown(), 0) << "the stars come one by one";
    std::vector<int> seen;
    for (int frame = 0; frame < 150; ++frame) {
      runner->RunFrames(1);
      if (seen.empty() || seen.back() != result->StarsShown()) seen.push_back(result->StarsShown());
    }
    std::vector<int> oneByOne;
    for (int n = 0; n <= c.stars; ++n) oneByOne.push_back(n);
    EXPECT_EQ(seen, oneByOne);
    EXPECT_EQ(result->StarsEarned(), c.stars);

    // The next start reads the best from the file.
    progress = PlayerProgressHelper::ReadPlayerProgress();
    EXPECT_EQ(progress.StarsOf(name), c.best);
    progress.Level = kLevel;  // play the same level again
  }
}

// The lose card says how much was left to do.
TEST_F(SiegeScreens, TheLoseCardSaysWhatWasLeft) {
  constexpr int kLevel = 4;
  for (int vikings : {0, 3}) {
    SCOPED_TRACE(std::to_string(vikings) + " vikings");
    Start(Record(kLevel), [vikings](GameContent& c) {
      c.Levels->MaxHP = 1;
      LevelData& level = *c.Levels->Levels[kLevel];
      level.StartHeight = level.Decorations.GridSize().y;  // the front row strikes at once
      level.ClearDecorations();
      level.VikingsToDefeat = vikings;
    });
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(TapBoard());
    ASSERT_TRUE(
        runner->RunUntil([this] { return Screen(GUIScreenType::GameoverLose) != nullptr; }, 900));
    runner->RunFrames(5);
    auto* result = Screen(GUIScreenType::GameoverLose)->GetComponentInChildren<GUIResult>();
    ASSERT_NE(result, nullptr);
    const Level& level = *watch->Game()->CurrentLevel;
    const LevelData& data = *watch->Game()->CurrentLevelData;
    std::string expected =
        std::to_string(level.EnemiesLeft) + " of " + std::to_string(data.EnemiesToDefeat);
    if (vikings > 0)
      expected += " enemies and " + std::to_string(level.VikingsLeft) + " of " +
                  std::to_string(vikings) + " vikings";
    EXPECT_EQ(result->messageTMP->text, expected + " to go");
    EXPECT_LT(level.EnemiesLeft, data.EnemiesToDefeat) << "the tap counted";
  }
}

PlayerProgress EverythingSeen(int32_t level) {
  PlayerProgress p = testsupport::GameHarness::Record(level);
  for (const LevelCards::Card& card : LevelCards::Cards()) p.Introduce(card.thing);
  return p;
}

// A goal card opens each level with its counters, and "Hard level" on the
// hard ones; it goes after 1.5 s, or at once on a tap.
TEST_F(SiegeScreens, AGoalCardOpensEachLevel) {
  struct Case {
    int level;
    bool tap;
  };
  for (const Case c : {Case{2, false}, Case{9, false}, Case{2, true}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level) + (c.tap ? ", tapped" : ""));
    Start(EverythingSeen(c.level));
    runner->RunFrames(3);
    GUIScreen* hud = Screen(GUIScreenType::Gameplay);
    ASSERT_NE(hud, nullptr);
    auto& cards = *hud->GetComponent<LevelCards>();
    ASSERT_TRUE(cards.GoalShown());
    const LevelData& data = *watch->Game()->CurrentLevelData;
    EXPECT_EQ(cards.goalTitle->text, "Level " + std::to_string(c.level + 1));
    EXPECT_EQ(
        cards.goalText->text,
        "Defeat " + std::to_string(data.EnemiesToDefeat) + " enemies" +
            (data.VikingsToDefeat > 0 ? " and " + std::to_string(data.VikingsToDefeat) + " vikings"
                                      : ""));
    EXPECT_EQ(cards.hardBadge->ActiveSelf(), data.Hard);
    EXPECT_EQ(data.Hard, c.level == 9) << "the content marks level 10 hard";
    if (c.tap) {
      runner->Tap(engine::Vec2(4.0f, 400.0f));  // beside the board
      EXPECT_FALSE(cards.GoalShown()) << "gone on a tap";
    } else {
      runner->RunSeconds(LevelCards::GOAL_SECONDS - 0.2);
      EXPECT_TRUE(cards.GoalShown());
      runner->RunSeconds(0.3);
      EXPECT_FALSE(cards.GoalShown()) << "gone after 1.5 s";
    }
  }
}

// The first time a level has something new, its card says what it is while
// input is open, once: the file keeps it seen at once (a lost level does not
// write the record), so it never comes again after a restart. A tap on the
// board both closes it and plays.
TEST_F(SiegeScreens, AFirstTimeCardComesOnceAndNeverAgain) {
  struct Case {
    const char* thing;
    int level;
    std::function<void(GameContent&)> tune;
  };
  const Case cases[] = {
      {"Barricades", 3, {}},
      {"Vikings", 20, {}},  // Level_21: the stretch of vikings in the narrows
      {"FourColours", 8, {}},
      {"FiveColours", 3,
       [](GameContent& c) {
         c.Levels->Levels[3]->ColorSet = c.Levels->Levels[3]->ColorSet;
         for (const auto& level : c.Levels->Levels)
           if (level->ColorSet->ColorsCount() == 5) c.Levels->Levels[3]->ColorSet = level->ColorSet;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thing);
    PlayerProgress progress = EverythingSeen(c.level);
    progress.Introduced.erase(
        std::find(progress.Introduced.begin(), progress.Introduced.end(), c.thing));
    Start(progress, c.tune);
    ASSERT_TRUE(Settle());
    auto& cards = *Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>();
    if (cards.GoalShown()) runner->RunSeconds(LevelCards::GOAL_SECONDS);
    runner->RunFrames(2);
    EXPECT_EQ(cards.CardShown(), c.thing);
    EXPECT_TRUE(cards.introCard->ActiveInHierarchy());
    EXPECT_EQ(cards.introTitle->text, LevelCards::CardFor(c.thing)->title);
    EXPECT_TRUE(PlayerProgressHelper::ReadPlayerProgress().WasIntroduced(c.thing))
        << "kept in the file at once";
    ASSERT_TRUE(TapBoard()) << "the card takes no tap from the board";
    EXPECT_EQ(cards.CardShown(), "");
    EXPECT_FALSE(cards.introCard->ActiveInHierarchy());

    Restart(c.tune);
    ASSERT_TRUE(Settle());
    runner->RunSeconds(LevelCards::GOAL_SECONDS + 0.1);
    EXPECT_EQ(Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>()->CardShown(), "")
        << "never again";
  }
}

// A special enemy's card comes when one first stands on the board.
TEST_F(SiegeScreens, ASpecialEnemysCardComesWhenOneStandsOnTheBoard) {
  PlayerProgress progress = EverythingSeen(3);
  for (const char* kind : {"Fire", "Lightning", "Ice"})
    progress.Introduced.erase(
        std::find(progress.Introduced.begin(), progress.Introduced.end(), kind));
  Start(progress, [](GameContent& c) { c.Gameplay->MinComboForModifier = 2; });
  ASSERT_TRUE(Settle());
  runner->RunSeconds(LevelCards::GOAL_SECONDS);
  auto& cards = *Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>();
  EXPECT_EQ(cards.CardShown(), "") << "no special on the first board";
  ASSERT_TRUE(TapBoard());  // a combo of two or more turns an enemy into a special
  ASSERT_TRUE(Settle());
  std::set<std::string> onBoard;
  for (GridNode* node : watch->Grid()->GridToList()) {
    if (!node->Enemy) continue;
    if (node->Enemy->Type == EnemyType::Fire) onBoard.insert("Fire");
    if (node->Enemy->Type == EnemyType::Lighting) onBoard.insert("Lightning");
    if (node->Enemy->Type == EnemyType::Ice) onBoard.insert("Ice");
  }
  ASSERT_FALSE(onBoard.empty());
  EXPECT_EQ(onBoard.count(cards.CardShown()), 1u) << cards.CardShown();
}

// After 6 s without a tap while the board waits, the hand points at the best
// group; any tap ends it, and the count starts again.
TEST_F(SiegeScreens, TheIdleHintComesAfterSixSecondsAndATapEndsIt) {
  Start(EverythingSeen(3));
  ASSERT_TRUE(Settle());
  auto& cards = *Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>();
  ASSERT_TRUE(runner->RunUntil([&cards] { return !cards.GoalShown(); }, 200));
  auto& hint = *Screen(GUIScreenType::Gameplay)->GetComponent<IdleHint>();
  runner->RunSeconds(IdleHint::IDLE_SECONDS - 0.3);
  EXPECT_FALSE(hint.HintShown());
  runner->RunSeconds(0.4);
  ASSERT_TRUE(hint.HintShown());
  // The best group: none on the board is larger.
  GridManager& grid = *watch->Grid();
  size_t largest = 0;
  for (GridNode* node : grid.GridToList()) {
    if (!node->Enemy || node->Enemy->Type != EnemyType::Regular) continue;
    std::vector<GridNode*> cluster;
    grid.GetRegularCluster(node, node->Enemy->Color, cluster);
    largest = std::max(largest, cluster.size());
  }
  EXPECT_GE(hint.Group().size(), 2u);
  EXPECT_EQ(hint.Group().size(), largest);

  runner->Tap(engine::Vec2(4.0f, 400.0f));  // beside the board
  EXPECT_FALSE(hint.HintShown()) << "any tap ends it";
  runner->RunSeconds(IdleHint::IDLE_SECONDS - 0.3);
  EXPECT_FALSE(hint.HintShown()) << "the count starts again";
  runner->RunSeconds(0.4);
  EXPECT_TRUE(hint.HintShown());
  ASSERT_TRUE(TapBoard());
  EXPECT_FALSE(hint.HintShown());
}

// The pause button (touch screens have no Esc) opens the pause menu and
// holds the game still; Resume lets it go on.
TEST_F(SiegeScreens, ThePauseButtonPausesThePlay) {
  Start(Record(3));
  ASSERT_TRUE(Settle());
  runner->RunFrames(30);
  runner->Tap(CentreOf(GUIScreenType::Gameplay, ScreenTemplates::PAUSE_BUTTON));
  runner->RunFrames(20);
  ASSERT_NE(Screen(GUIScreenType::Pause), nullptr) << "the pause menu opened";
  EXPECT_TRUE(GamePause::IsPaused());
  EXPECT_EQ(watch->Game()->GetGameState(), GameState::Gameplay) << "no game rule changes";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "nothing on the board moves";

  runner->Tap(CentreOf(GUIScreenType::Pause, SettingsTemplates::RESUME_BUTTON));
  runner->RunFrames(30);
  EXPECT_EQ(Screen(GUIScreenType::Pause), nullptr);
  EXPECT_FALSE(GamePause::IsPaused());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(TapBoard()) << "and play goes on";
}

}  // namespace
