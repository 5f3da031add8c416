// The bot starts each next level as a player does: it taps the game-over
// popup's level button, whose press rests the interface for a moment through
// the event-system lock before the scene reloads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/ui/Button.h"
#include "support/TurnHarness.h"
#include "ui/GUIManager.h"
#include "ui/KIV_GUIEventSystemLock.h"
#include "ui/LevelButton.h"

namespace {

using testsupport::TurnHarness;

TEST(BotLevelButton, TheBotMovesOnThroughThePopupsButton) {
  TurnHarness h;
  h.content->GUI->AllGUIScreens = {{TemplateNames::GAMEPLAY_SCREEN, GUIScreenType::Gameplay},
                                   {TemplateNames::WIN_POPUP, GUIScreenType::GameoverWin},
                                   {TemplateNames::LOSE_POPUP, GUIScreenType::GameoverLose}};
  for (auto& level : h.content->Levels->Levels) level->EnemiesToDefeat = 3;
  h.WriteProgress(TurnHarness::Fresh(1));
  h.Start();
  std::ostringstream out;
  auto bot = AutoPlayer::Bot(h.Runner(), h.Watch(), 3, out);

  // Each popup's button is watched as soon as it is up; its press must also
  // rest the interface, as a press through the event system does.
  int presses = 0, rested = 0;
  engine::Weak<engine::ui::Button> watched;
  for (int frame = 0; frame < 60 * 120 && bot->Step(); ++frame) {
    h.Frames(1);
    if (watched) continue;
    for (GUIScreen* s : h.Scene().GetContainer()->Resolve<GUIManager>()->AllOpenedUIScreens()) {
      if (!s || s->GUIScreenType == GUIScreenType::Gameplay) continue;
      auto* button = s->GetComponentInChildren<LevelButton>()->GetComponent<engine::ui::Button>();
      button->onClick.AddListener([&] {
        ++presses;
        rested += KIV_GUIEventSystemLock::instance && KIV_GUIEventSystemLock::instance->locked;
      });
      watched = button;
    }
  }
  EXPECT_EQ(bot->LevelsPlayed(), 3) << out.str();
  EXPECT_EQ(presses, 2) << "one press between each two levels";
  EXPECT_EQ(rested, 2);
  EXPECT_NE(out.str().find("level 1 Level_B won"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("level 2 Level_C won"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("level 3 Level_D won"), std::string::npos) << out.str();
}

}  // namespace
