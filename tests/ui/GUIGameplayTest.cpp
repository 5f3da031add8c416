// The gameplay HUD on the Main scene: the counters and the health bar for
// each way a level starts, the count-downs after eliminations, the combo
// announcements in order, the two tutorial frames, the popups' level number
// and the button that starts the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/templates/ScreenTemplates.h"
#include "app/templates/SettingsTemplates.h"
#include "core/ComboTier.h"
#include "core/ContentLoader.h"
#include "core/GUIConfiguration.h"
#include "grid/GridManager.h"
#include "grid/GridNode.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/device/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/MainSceneHarness.h"
#include "ui/GUIGameplay.h"
#include "ui/GUILevel.h"
#include "ui/GUIManager.h"

namespace {

using testsupport::MainSceneHarness;

// Builds a progress record by hand. `level` counts from zero: 1 plays Level_B and is shown as
// "Level 2". The single flag drives both tutorial fields, so a record made with true skips the
// first tutorial; everything else keeps its default, with no saved board.
PlayerProgress Record(int32_t level, bool tutorialDone) {
  PlayerProgress p;
  p.Level = level;
  p.TutorialDone = tutorialDone;
  p.FirstTutorialShown = tutorialDone;
  return p;
}

// The harness's levels with the game's own screens.
class HudScene {
 public:
  // Must finish before the scene starts, because the content and the templates are what the scene
  // is built from. The registry is a local, used only to collect the game's screens; each template
  // is copied into the harness, which outlives it.
  HudScene() {
    engine::Log::SetMirrorToStderr(false);
    h.content->GUI->AllGUIScreens = {{TemplateNames::GAMEPLAY_SCREEN, GUIScreenType::Gameplay},
                                     {TemplateNames::WIN_POPUP, GUIScreenType::GameoverWin},
                                     {TemplateNames::LOSE_POPUP, GUIScreenType::GameoverLose}};
    // Combos of 3 and more get a banner; the tests below use 2 as the case just under the
    // threshold.
    h.content->Gameplay->MinComboToShow = 3;
    engine::TemplateRegistry screens;
    ScreenTemplates::Register(screens);
    for (const std::string& name : screens.Names()) h.extraTemplates.push_back(*screens.Find(name));
  }
  // The log mirror is global, so it is switched back on here for the tests that run afterwards.
  ~HudScene() { engine::Log::SetMirrorToStderr(true); }

  // The record is written first because the scene takes its starting state from it. Until this has
  // run there is no HUD, so Hud() and Manager() may not be called before it.
  void Start(const PlayerProgress& progress) {
    h.WriteProgress(progress);
    h.Start();
    h.Frames(1);
  }
  GUIManager& Manager() { return *h.Resolve<GUIManager>(); }
  // Null when no screen of that type is open. Tests use this to wait for a popup and must check
  // the result; Hud() dereferences it directly and relies on the gameplay screen being open.
  GUIScreen* Screen(GUIScreenType type) {
    for (GUIScreen* s : Manager().AllOpenedUIScreens())
      if (s && s->GUIScreenType == type) return s;
    return nullptr;
  }
  GUIGameplay& Hud() { return *Screen(GUIScreenType::Gameplay)->GetComponent<GUIGameplay>(); }
  // Converts to whole frames at 60 per second; the added half rounds to the nearest frame instead
  // of cutting down. 0.15 s gives 9 frames, 1.1 s gives 66.
  void Seconds(double s) { h.Frames(static_cast<int>(s * 60.0 + 0.5)); }

  MainSceneHarness h;
};

// Null counts as not shown, and so does an active object under an inactive parent.
bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
bool Shown(const engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }

// The scene is a base class, so tests reach Start(), Hud() and `h` directly, and each test gets a
// new one. Tests that loop over cases build a local HudScene per case instead.
class HudTest : public ::testing::Test, public HudScene {};

TEST_F(HudTest, EachStartShowsItsCountersAndPutsTheHealthBarOverTheCastle) {
  struct Case {
    const char* name;
    PlayerProgress progress;
    std::string enemies;
    bool vikingsShown;
    std::string level;
    bool pillShown, tutorialFrameShown;
  };
  // The label and the board come from different places here: the record's level 3 gives "Level 4",
  // while the saved data names Level_B with 12 enemies and no vikings. A fresh Level_B would show
  // 11 enemies and 2 vikings, so the expected 12 and the hidden viking panel prove that the saved
  // counts win.
  PlayerProgress resumed = Record(3, true);
  resumed.IsLevelSaved = true;
  resumed.GameData = std::make_shared<GameData>("Level_B", 3, 12, 0);
  resumed.GameData->Enemies.push_back(
      EnemyData(EnemyType::Regular, MatColor::Blue, false, engine::Vec2Int(0, 0), 0, 0));
  const Case cases[] = {
      {"tutorial level", PlayerProgress(), "10", false, "Level 1", false, true},
      {"fresh level with vikings", Record(1, true), "11", true, "Level 2", true, false},
      {"resumed level", resumed, "12", false, "Level 4", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that one case's engine and screens are gone before the next case
    // starts.
    HudScene scene;
    scene.Start(c.progress);
    GUIGameplay& hud = scene.Hud();
    EXPECT_TRUE(Shown(hud.enemiesPanel));
    EXPECT_EQ(hud.enemiesLeftTMP->text, c.enemies);
    EXPECT_EQ(Shown(hud.vikingsPanel), c.vikingsShown);
    if (c.vikingsShown) {
      EXPECT_EQ(hud.vikingsLeftTMP->text, "2");
    }
    EXPECT_EQ(hud.levelTMP->text, c.level);
    EXPECT_EQ(Shown(hud.UselessInTutorial[0]), c.pillShown);
    EXPECT_EQ(Shown(hud.Tutorial1), c.tutorialFrameShown);

    // The castle's world position is projected to the screen and compared with the bar's position
    // in pixels, to within half a pixel.
    const engine::Vec3 castle =
        engine::Camera::Main()->WorldToScreenPoint(scene.h.CurrentLevel().CastlePosition());
    const engine::Vec3 bar = hud.slider->transform().Position();
    EXPECT_NEAR(bar.x, castle.x, 0.5f);
    EXPECT_NEAR(bar.y, castle.y, 0.5f);
  }
}

TEST_F(HudTest, AResumedLevelTweensTheBarToTheSavedHealthAndEveryHitDoesAgain) {
  PlayerProgress resumed = Record(2, true);
  resumed.IsLevelSaved = true;
  resumed.GameData = std::make_shared<GameData>("Level_C", 2, 12, 0);
  resumed.GameData->Enemies.push_back(
      EnemyData(EnemyType::Regular, MatColor::Blue, false, engine::Vec2Int(0, 0), 0, 0));
  // The pulse count is shared by the whole process, so it is read before the start and only the
  // differences are checked: one pulse for the start, one more for the hit.
  const int pulses = engine::Haptics::PulseCount();
  Start(resumed);
  GUIGameplay& hud = Hud();
  EXPECT_EQ(engine::Haptics::PulseCount(), pulses + 1);
  EXPECT_TRUE(hud.GUIAppearAnim->IsPlaying(GUIGameplay::SLIDER_CLIP));
  Seconds(0.2);
  EXPECT_NEAR(hud.slider->Value(), 2.0f / 3.0f, 1e-4f);

  // Health is lowered before the message goes out, so the bar's listener finds the new value of 1
  // and heads for 1/3.
  h.CurrentLevel().SetCastleHP(1);
  Messenger::Broadcast<Message::OnAttack>();
  EXPECT_EQ(engine::Haptics::PulseCount(), pulses + 2);
  // Two frames are about 0.033 s, a third of the tween, so the bar must still be above its target.
  // The 9 frames that follow take it past the end.
  h.Frames(2);
  EXPECT_GT(hud.slider->Value(), 1.0f / 3.0f) << "tweened over 0.1 s, not set";
  Seconds(0.15);
  EXPECT_NEAR(hud.slider->Value(), 1.0f / 3.0f, 1e-4f);
}

TEST_F(HudTest, CountDownsStepOncePerFrameForEnemiesAndEveryThreeFramesForVikings) {
  Start(Record(1, true));  // Level_B: 11 enemies, 2 vikings
  GUIGameplay& hud = Hud();
  engine::Transform& enemies = hud.enemiesLeftTMP->transform();

  hud.UpdateEnemiesLeft(3, 2);
  // The first entry is taken before any frame runs: the call itself already makes the first step,
  // 11 to 10 and 2 to 1. The remaining steps come with the frames, so the enemies reach 8 after
  // two and the vikings reach 0 after three.
  std::vector<std::string> shownEnemies{hud.enemiesLeftTMP->text},
      shownVikings{hud.vikingsLeftTMP->text};
  for (int frame = 0; frame < 7; ++frame) {
    h.Frames(1);
    shownEnemies.push_back(hud.enemiesLeftTMP->text);
    shownVikings.push_back(hud.vikingsLeftTMP->text);
  }
  EXPECT_EQ(shownEnemies, (std::vector<std::string>{"10", "9", "8", "8", "8", "8", "8", "8"}));
  EXPECT_EQ(shownVikings, (std::vector<std::string>{"1", "1", "1", "0", "0", "0", "0", "0"}));
  Seconds(0.2);
  EXPECT_NEAR(enemies.LocalScale().x, 1.0f, 1e-4f) << "a finished count settles back";

  // An elimination bigger than what is left stops at zero, still swollen.
  hud.enemiesLeft = 2;
  // Four are taken from two: the call shows 1, the next frame 0, and the other two steps are
  // dropped, so the count never goes negative.
  hud.UpdateEnemiesLeft(4, 0);
  EXPECT_EQ(hud.enemiesLeftTMP->text, "1");
  h.Frames(1);
  EXPECT_EQ(hud.enemiesLeftTMP->text, "0");
  Seconds(0.3);
  EXPECT_EQ(hud.enemiesLeft, 0);
  EXPECT_NEAR(enemies.LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(HudTest, CombosFromTheThresholdAreAnnouncedOneAfterAnotherInOrder) {
  Start(Record(1, true));
  GUIGameplay& hud = Hud();
  engine::GameObject& banner = hud.comboAnim->gameObject();
  EXPECT_FALSE(banner.ActiveSelf());
  bool answer = false;
  // The replies are joined with "or" onto a false start, so the result turns true only if a
  // listener answers true. A combo of 2 must also leave no "X2" in the list below.
  Messenger::Broadcast<Message::OnCombo>(2, 0, [&answer](bool won) { answer = answer || won; });
  EXPECT_TRUE(answer) << "the HUD always answers true";
  // Both calls come before any frame, so the second banner has to wait in the queue while the
  // first one plays.
  hud.UpdateEnemiesLeft(5, 0);
  hud.UpdateEnemiesLeft(4, 0);

  // The banner's life, frame by frame: each text while shown, "-" for a hidden frame.
  std::vector<std::string> seen;
  // An entry is added only when the picture changes, which folds 200 frames into four entries. The
  // "-" between X5 and X4 shows that the banner was really hidden between the two.
  for (int frame = 0; frame < 200; ++frame) {
    h.Frames(1);
    const std::string now = banner.ActiveSelf() ? hud.comboTMP->text : "-";
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"X5", "-", "X4", "-"}));
  EXPECT_TRUE(hud.comboQueue.empty());
}

TEST_F(HudTest, EachBannerNamesItsTierAndItsSoundRisesWithTheTier) {
  ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
  ASSERT_TRUE(loader.Ok());
  // The default content's audio replaces the harness's before the start, so that the combo clips
  // looked up at the end can be played.
  h.content->Audio = loader.Content()->Audio;
  h.content->Gameplay->MinComboForGreat = 4;
  // With these limits 3 is a plain combo, 4 just reaches the second tier and 7 is in the top one.
  h.content->Gameplay->MinComboForMega = 6;
  Start(Record(1, true));
  GUIGameplay& hud = Hud();
  engine::GameObject& banner = hud.comboAnim->gameObject();
  const int64_t from = h.Engine().GetTime().frameCount;
  // The counts deliberately do not rise in order: the highest tier comes second, so a pitch that
  // merely rose from banner to banner would fail.
  for (int32_t combo : {3, 7, 4}) hud.UpdateEnemiesLeft(combo, 0);

  // Each banner as shown: its title, its count and its plate's colour.
  struct Shown {
    std::string title, count;
    engine::Vec4 plate;
  };
  std::vector<Shown> seen;
  bool was = false;
  for (int frame = 0; frame < 300; ++frame) {
    h.Frames(1);
    // Records a banner only on the frame it turns from hidden to shown. This relies on a hidden
    // frame between two banners; without one they would count as a single banner.
    if (banner.ActiveSelf() && !was)
      seen.push_back({hud.comboTitleTMP->text, hud.comboTMP->text, hud.comboTitlePlate->color});
    was = banner.ActiveSelf();
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].title, "COMBO!");
  EXPECT_EQ(seen[1].title, "MEGA COMBO!");
  EXPECT_EQ(seen[1].count, "X7");
  EXPECT_EQ(seen[2].title, "GREAT!");
  EXPECT_NE(seen[0].plate, seen[1].plate);
  EXPECT_NE(seen[1].plate, seen[2].plate);

  std::vector<float> pitches;
  // Keeps effects started after the noted frame whose clip name begins with "combo"; rfind with
  // position 0 is a prefix test.
  for (const auto& e : engine::Audio::Current().StartedEffects())
    if (e.frame > from && e.clip.rfind("combo", 0) == 0) pitches.push_back(e.pitch);
  ASSERT_EQ(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], ComboTier::Of(ComboTier::COMBO).pitch);
  EXPECT_FLOAT_EQ(pitches[1], ComboTier::Of(ComboTier::MEGA).pitch);
  EXPECT_FLOAT_EQ(pitches[2], ComboTier::Of(ComboTier::GREAT).pitch);
  EXPECT_LT(pitches[0], pitches[2]);
  EXPECT_LT(pitches[2], pitches[1]);
}

TEST_F(HudTest, TheFirstTutorialFrameGoesWithTheFirstTapAndTheHiddenPartsReturn) {
  Start(PlayerProgress());
  GUIGameplay& hud = Hud();
  ASSERT_TRUE(Shown(hud.Tutorial1));
  EXPECT_EQ(hud.Tutorial1->CurrentStateName(), GUIGameplay::firstTutorialAppearName);
  // With game time stopped, only something that runs on real time can still hide the frame.
  engine::Time::SetTimeScale(0);

  hud.HideTutorial1(nullptr);
  EXPECT_EQ(hud.Tutorial1->CurrentStateName(), GUIGameplay::firstTutorialDisappearName);
  EXPECT_TRUE(Shown(hud.UselessInTutorial[0]));
  EXPECT_TRUE(hud.GUIAppearAnim->IsPlaying(GUIGameplay::APPEAR_AFTER_TUTORIAL_CLIP));
  // 0.9 s is just short of the one second and the next 0.2 s goes past it, which brackets the
  // delay.
  Seconds(0.9);
  EXPECT_TRUE(Shown(hud.Tutorial1));
  Seconds(0.2);
  EXPECT_FALSE(Shown(hud.Tutorial1)) << "hidden 1 s later on real time";
  // The time scale is global and must be put back. The checks since it was set to 0 are EXPECTs,
  // which do not leave the test early, so this line is reached even when one fails.
  engine::Time::SetTimeScale(1);
}

// The first tutorial's card, once it has sprung up, leaves every part of the
// top bar whole, the round buttons under the console's button included, and
// every cell of the board in view, in phones either way up, a tablet and
// desktop windows.
TEST(HudLayout, TheFirstTutorialFrameCoversNoPartOfTheTopBarInAnyWindowShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1170, 2532}, {1080, 2400}, {720, 1600},  {1080, 1920}, {1536, 2048},
                          {1000, 1000}, {2532, 1170}, {1920, 1080}, {1280, 720},  {2048, 1536}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    HudScene scene;
    scene.h.WriteProgress(PlayerProgress());
    // Does not use HudScene::Start, so that the window shape is set before the frames below run.
    scene.h.Load();
    scene.h.Engine().SetScreenSize(shape.width, shape.height);
    scene.Seconds(1.0);
    GUIGameplay& hud = scene.Hud();
    ASSERT_TRUE(Shown(hud.Tutorial1));
    auto rectOf = [](const engine::GameObject& o) {
      return o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    };
    const engine::ui::Rect card = rectOf(hud.Tutorial1->gameObject());
    // Guards the overlap checks, which an empty or tiny card would pass. For 1170x2532 the card
    // must be wider than 351 pixels.
    EXPECT_GT(card.width, 0.3f * std::min(shape.width, shape.height));
    engine::Scene& s = *scene.h.Engine().Scenes().ActiveScene();
    int parts = 0;
    for (const char* name : {SettingsTemplates::GEAR_BUTTON, ScreenTemplates::PAUSE_BUTTON,
                             ScreenTemplates::ENEMIES_PANEL, ScreenTemplates::LEVEL_PILL}) {
      const engine::GameObject* part = s.Find(name);
      if (!Shown(part)) continue;
      parts += 1;
      const engine::ui::Rect r = rectOf(*part);
      EXPECT_TRUE(card.Intersect(r).Empty())
          << name << " at " << r.xMin << ", " << r.yMin << " (" << r.width << "x" << r.height
          << ") under the card at " << card.xMin << ", " << card.yMin << " (" << card.width << "x"
          << card.height << ")";
    }
    // Hidden parts are skipped above, so without this count the loop could pass having compared
    // nothing.
    EXPECT_GE(parts, 3) << "the gear, the pause button and the counter are shown";
    // Nor any cell of the board, whose enemies the card asks to tap.
    const GridManager& grid = *scene.h.Resolve<GridManager>();
    ASSERT_GT(grid.Width(), 0);
    int covered = 0;
    for (int x = 0; x < grid.Width(); ++x)
      for (int y = 0; y < grid.Height(); ++y) {
        // One point per cell is tested, its projected position, not the cell's whole area.
        const engine::Vec3 at =
            engine::Camera::Main()->WorldToScreenPoint(grid.Grid(x, y)->Position);
        covered += card.Contains(engine::Vec2(at.x, at.y));
      }
    EXPECT_EQ(covered, 0) << "cells under the card";
  }
}

TEST_F(HudTest, TheSecondTutorialFrameStandsBelowTheModifierAndMarksItSeen) {
  Start(Record(1, true));
  GUIGameplay& hud = Hud();
  // No frame up: a tap changes nothing.
  hud.HideTutorial1(nullptr);
  hud.HideTutorial2(nullptr);
  EXPECT_FALSE(h.Game().Progress.ModIntroduced);
  EXPECT_FALSE(Shown(hud.Tutorial1));
  EXPECT_FALSE(hud.GUIAppearAnim->IsPlaying());

  const engine::Vec3 modifier(1.0f, 0.0f, -2.0f);
  hud.ShowTutorial2(modifier);
  ASSERT_TRUE(Shown(hud.Tutorial2));
  EXPECT_EQ(hud.Tutorial2->CurrentStateName(), GUIGameplay::secTutorialAppearName);
  // For a modifier at (1, 0, -2) the frame belongs at x = 0, on the board's z = 3.
  const engine::Vec3 expected =
      engine::Camera::Main()->WorldToScreenPoint(engine::Vec3(0.0f, 0.0f, 3.0f));
  const engine::Vec3 at = hud.Tutorial2->transform().Position();
  EXPECT_NEAR(at.x, expected.x, 0.5f);
  // There, unless it would come down over the castle's health bar: then
  // just above the bar.
  const engine::ui::Rect frame =
      hud.Tutorial2->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  const engine::ui::Rect bar = hud.slider->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  // The last term is how far the frame reaches below its own position. If the bar ended at 200 and
  // the frame reached 80 down, its position could be no lower than 280 plus the clearance. The
  // larger of this and the projected height is expected.
  const float aboveBar = bar.yMax() + GUIGameplay::SLIDER_CLEARANCE + (at.y - frame.yMin);
  EXPECT_NEAR(at.y, std::max(expected.y, aboveBar), 0.5f);

  hud.HideTutorial2(nullptr);
  EXPECT_TRUE(h.Game().Progress.ModIntroduced) << "at once";
  EXPECT_EQ(hud.Tutorial2->CurrentStateName(), GUIGameplay::secTutorialDisappearName);
  Seconds(1.1);
  EXPECT_FALSE(Shown(hud.Tutorial2));
}

TEST_F(HudTest, ThePopupsShowTheLevelThatWasPlayed) {
  struct Case {
    const char* name;
    bool win;
    GUIScreenType popup;
  };
  // The won case is the telling one: a win moves the record on to the next level, so a popup
  // reading the new number would say "Level 2".
  for (const Case& c : {Case{"won", true, GUIScreenType::GameoverWin},
                        Case{"lost", false, GUIScreenType::GameoverLose}}) {
    SCOPED_TRACE(c.name);
    HudScene scene;
    scene.Start(PlayerProgress());  // the tutorial level, shown as level 1
    ASSERT_EQ(scene.Hud().levelTMP->text, "Level 1");
    if (c.win)
      scene.h.Game().OnLevelWin();
    else
      scene.h.Game().OnLevelLose();
    scene.Seconds(0.6);
    GUIScreen* popup = scene.Screen(c.popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponentInChildren<GUILevel>()->levelTMP->text, "Level 1");
  }
}

TEST_F(HudTest, ThePopupButtonReloadsTheSceneForTheNextLevel) {
  Start(Record(1, true));
  h.Game().OnLevelWin();
  Seconds(0.7);
  GUIScreen* popup = Screen(GUIScreenType::GameoverWin);
  ASSERT_NE(popup, nullptr);
  // Five seconds long, and no frame runs before the check, so it can only have ended because the
  // click stopped it.
  engine::Tween pending = engine::Tweens::DelayedCall(5.0f, [] {});

  auto* events = engine::ui::EventSystem::Current();
  ASSERT_NE(events, nullptr) << "the Main scene has an event system";
  auto* button = popup->gameObject()
                     .FindChild(ScreenTemplates::LEVEL_BUTTON)
                     ->GetComponent<engine::ui::Button>();
  // Click returns the object that took the click; getting the button itself back shows that
  // nothing else answered for it.
  EXPECT_EQ(events->Click(button->gameObject()), &button->gameObject());
  EXPECT_FALSE(pending.IsActive()) << "every tween stops";
  // Gives the reload time to finish. `popup` and `button` belong to the old scene and are not used
  // after this; the HUD is looked up anew.
  h.Frames(3);
  // The win took the record from 1 to 2, which, counted from zero, is the third level: Level_C,
  // labelled "Level 3".
  EXPECT_EQ(h.Game().Progress.Level, 2);
  EXPECT_EQ(h.Game().CurrentLevelData->Name(), "Level_C");
  EXPECT_EQ(Hud().levelTMP->text, "Level 3");
}

}  // namespace
