// What the player sees of the siege, through the real game on the headless
// engine with the game's own content: the pause button.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayer.h"
#include "app/ScreenTemplates.h"
#include "app/SettingsTemplates.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "ui/GamePause.h"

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
