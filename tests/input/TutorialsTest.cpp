// The two tutorials on the Main scene, played through the real tap path: the
// first level's hand over the best cluster with every other enemy out of
// reach, gone with the first tap; the second tutorial's veil and hand over
// the first modifier, regular enemies out of reach, gone with the next tap;
// the hand's pulse; the HUD's frames with them. And the pointer hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GUIConfiguration.h"
#include "input/FirstTutorial.h"
#include "input/PlayerInput.h"
#include "input/SecondTutorial.h"
#include "input/UA_Hand.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/TurnHarness.h"
#include "types/Layers.h"
#include "ui/GUIGameplay.h"
#include "ui/GUIManager.h"
#include "ui/HandPulse.h"

namespace {

using testsupport::TurnHarness;

// The harness with the game's HUD, so the frames can be watched too.
class Tutorials : public ::testing::Test {
 protected:
  Tutorials() {
    h.content->GUI->AllGUIScreens = {{TemplateNames::GAMEPLAY_SCREEN, GUIScreenType::Gameplay}};
  }

  // Starts the game from `progress` and records the hints it shows.
  void Start(const PlayerProgress& progress) {
    h.WriteProgress(progress);
    h.Start();
    Messenger::AddListener<Message::ShowFirstTutorial>(
        this, [this](engine::Vec3 p) { firstShown.push_back(p); }, 100);
    Messenger::AddListener<Message::ShowSecondTutorial>(
        this, [this](engine::Vec3 p) { secondShown.push_back(p); }, 100);
  }
  // A tap where the enemy is seen, whatever its layer; true when a turn started.
  bool TapOn(const Enemy& enemy) {
    auto point = AutoPlayer::AimAt(enemy, ~0);
    EXPECT_TRUE(point.has_value());
    if (!point) return false;
    const int before = h.Watch().Turns();
    h.Runner().Tap(*point);
    return h.Watch().Turns() > before;
  }
  Enemy* FirstOf(const std::function<bool(const Enemy&)>& test) {
    for (GridNode* n : h.Grid().GridToList())
      if (n->Enemy && test(*n->Enemy)) return n->Enemy;
    return nullptr;
  }

  GUIGameplay& Hud() {
    for (GUIScreen* s : h.Scene().GetContainer()->Resolve<GUIManager>()->AllOpenedUIScreens())
      if (s && s->GUIScreenType == GUIScreenType::Gameplay) return *s->GetComponent<GUIGameplay>();
    throw std::runtime_error("no HUD");
  }
  std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : h.Scene().RootObjects())
      if (root->Name() == name) found.push_back(root);
    return found;
  }
  // The grid's enemies that a tap can reach, and the others.
  std::vector<GridNode*> Nodes(bool tappable) {
    std::vector<GridNode*> nodes;
    for (GridNode* n : h.Grid().GridToList())
      if (n->Enemy && (n->Enemy->gameObject().Layer() == Layers::INPUT_INT) == tappable)
        nodes.push_back(n);
    return nodes;
  }

  TurnHarness h;
  std::vector<engine::Vec3> firstShown, secondShown;
};

TEST_F(Tutorials, TheFirstHandPointsAtTheBestClusterWhichAloneCanBeTapped) {
  Start(PlayerProgress());  // the tutorial level: two queues
  ASSERT_TRUE(h.Settle());
  ASSERT_EQ(firstShown.size(), 1u) << "one hint although both queues finish their wave";
  auto* tutorial = h.Level().GetComponent<FirstTutorial>();
  ASSERT_NE(tutorial, nullptr);
  engine::GameObject* hand = tutorial->Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(Named(TemplateNames::HAND).size(), 1u);
  EXPECT_EQ(hand->transform().Position(), firstShown[0]);

  // The hint is the largest regular cluster: exactly its enemies can be tapped.
  const std::vector<GridNode*> best = h.Grid().GetBestCombo();
  std::vector<GridNode*> open = Nodes(true);
  std::sort(open.begin(), open.end());
  std::vector<GridNode*> sortedBest = best;
  std::sort(sortedBest.begin(), sortedBest.end());
  EXPECT_EQ(open, sortedBest);
  EXPECT_TRUE(std::any_of(best.begin(), best.end(),
                          [&](GridNode* n) { return n->Position == firstShown[0]; }));
  for (Enemy* e : h.Enemies().AllEnemies()) {
    if (std::none_of(best.begin(), best.end(), [e](GridNode* n) { return n->Enemy == e; })) {
      EXPECT_EQ(e->gameObject().Layer(), Layers::DEFAULT_INT);
    }
  }

  // A tap on another enemy passes through. (One with no tappable enemy behind it
  // on the tap's ray, else the tap would rightly reach that one.)
  Enemy* blocked = nullptr;
  for (GridNode* n : Nodes(false)) {
    auto point = AutoPlayer::AimAt(*n->Enemy, ~0);
    engine::RaycastHit hit;
    if (point && !engine::Physics::Raycast(engine::Camera::Main()->ScreenPointToRay(*point),
                                           PlayerInput::RAY_LENGTH, 1 << Layers::INPUT_INT, hit)) {
      blocked = n->Enemy;
      break;
    }
  }
  ASSERT_NE(blocked, nullptr);
  EXPECT_FALSE(TapOn(*blocked));
  EXPECT_NE(tutorial->Hand(), nullptr);
  EXPECT_TRUE(Hud().Tutorial1->gameObject().ActiveSelf());

  ASSERT_TRUE(h.TapCell(best[0]->X, best[0]->Y));
  h.Frames(1);
  EXPECT_TRUE(Named(TemplateNames::HAND).empty()) << "the hand goes with the tap";
  EXPECT_EQ(h.Level().GetComponent<FirstTutorial>(), nullptr) << "and so does the first tutorial";
  EXPECT_EQ(Hud().Tutorial1->CurrentStateName(), GUIGameplay::firstTutorialDisappearName);

  // After the advance everything can be tapped again, and no hint returns.
  ASSERT_TRUE(h.Settle());
  EXPECT_TRUE(Nodes(false).empty());
  EXPECT_EQ(firstShown.size(), 1u);
}

TEST_F(Tutorials, TheHandPulsesDownAndUpUntilTheHintEnds) {
  Start(PlayerProgress());
  ASSERT_TRUE(h.Settle());
  engine::Transform& hand = h.Level().GetComponent<FirstTutorial>()->Hand()->transform();
  // From the hint's start: small after one pulse time, whole after two.
  std::vector<float> scales;
  for (int step = 0; step < 4; ++step) {
    scales.push_back(hand.LocalScale().x);
    h.Seconds(HandPulse::TIME);
  }
  ASSERT_EQ(scales.size(), 4u);
  EXPECT_NEAR(scales[1], HandPulse::SMALL, 0.05f);
  EXPECT_NEAR(scales[2], 1.0f, 0.05f);
  EXPECT_NEAR(scales[3], HandPulse::SMALL, 0.05f);
  EXPECT_NEAR(hand.LocalScale().y, hand.LocalScale().x, 1e-5f) << "uniformly";
}

// A board of a red cluster of three (the combo that makes a modifier), a
// lone viking and other singles.
PlayerProgress SecondTutorialBoard() {
  return TurnHarness::Resume(2, "Level_C",
                             {
                                 ".. .. .. .. ..",
                                 ".. .. .. .. ..",
                                 ".. .. .. .. ..",
                                 ".. .. .. .. ..",
                                 "nb .. .. .. ..",
                                 "nr nb .. vb ..",
                                 "nr nr nb .. nb",
                             },
                             10, 50, 0, /*modIntroduced=*/false);
}

TEST_F(Tutorials, TheSecondTutorialVeilsTheFieldAndOnlyTheNextTapEndsIt) {
  h.content->Gameplay->MinComboForModifier = 3;
  Start(SecondTutorialBoard());
  ASSERT_TRUE(h.Settle());
  ASSERT_TRUE(h.TapCell(0, 0));
  ASSERT_TRUE(h.Settle());
  h.Runner().RunUntil([&] { return !secondShown.empty(); }, 240);
  ASSERT_EQ(secondShown.size(), 1u) << "the first modifier starts the second tutorial";

  SecondTutorial* tutorial = h.Level().GetComponent<SecondTutorial>();
  ASSERT_TRUE(tutorial->Enabled());
  ASSERT_NE(tutorial->Hand(), nullptr);
  EXPECT_EQ(tutorial->Hand()->transform().Position(), secondShown[0]);
  ASSERT_NE(tutorial->DarkBackground(), nullptr);
  EXPECT_TRUE(tutorial->DarkBackground()->ActiveSelf());
  EXPECT_TRUE(Hud().Tutorial2->gameObject().ActiveSelf());
  for (Enemy* e : h.Enemies().AllEnemies())
    EXPECT_EQ(e->gameObject().Layer(),
              e->Type == EnemyType::Regular ? Layers::DEFAULT_INT : Layers::INPUT_INT)
        << EnemyTypeName(e->Type);

  // A regular enemy cannot be reached; the viking can, and its tap ends the hint.
  std::vector<Enemy*> tapped;
  Messenger::AddListener<Message::OnTap>(
      &tapped, [&tapped](Enemy* e) { tapped.push_back(e); }, 100);
  Enemy* regular = FirstOf([](const Enemy& e) { return e.Type == EnemyType::Regular; });
  ASSERT_NE(regular, nullptr);
  EXPECT_FALSE(TapOn(*regular));
  EXPECT_NE(tutorial->Hand(), nullptr);
  Enemy* viking = FirstOf([](const Enemy& e) { return e.Type == EnemyType::Viking; });
  ASSERT_NE(viking, nullptr);
  TapOn(*viking);
  EXPECT_EQ(tapped, std::vector<Enemy*>{viking});
  h.Frames(1);
  EXPECT_EQ(tutorial->Hand(), nullptr);
  EXPECT_FALSE(tutorial->DarkBackground()->ActiveSelf());
  EXPECT_FALSE(tutorial->Enabled());
  EXPECT_TRUE(h.Game().Progress.ModIntroduced);
  EXPECT_EQ(Hud().Tutorial2->CurrentStateName(), GUIGameplay::secTutorialDisappearName);
}

TEST_F(Tutorials, HintsIgnoreTapsWhileNoHandIsUp) {
  Start(TurnHarness::Fresh(1, /*modIntroduced=*/false));
  ASSERT_TRUE(h.Settle());
  SecondTutorial* second = h.Level().GetComponent<SecondTutorial>();
  ASSERT_TRUE(second->Enabled());
  auto* first = h.Level().GetComponent<FirstTutorial>();
  ASSERT_NE(first, nullptr);
  first->HideHand(nullptr);
  second->HideHand(nullptr);
  h.Frames(1);
  EXPECT_EQ(h.Level().GetComponent<FirstTutorial>(), first)
      << "still there: no hand had been shown";
  EXPECT_TRUE(second->Enabled());
}

// The pointer hand of recordings: follows the mouse from the screen's centre,
// tilts while pressed, and its keys hide it and hold it still.
TEST(UA_HandTest, FollowsThePointerTiltsOnPressAndObeysItsKeys) {
  engine::Log::SetMirrorToStderr(false);
  engine::Engine engine;
  engine.SetScreenSize(540, 960);
  engine::HeadlessRunner runner(engine);
  engine.Scenes().Register("Hand", [](engine::Scene&) {});
  engine.Scenes().LoadSceneNow("Hand");
  engine::Scene& scene = *engine.Scenes().ActiveScene();
  auto* holder = engine::ui::RectTransform::CreateObject(scene, "Holder");
  auto* group = holder->gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto* open = engine::ui::RectTransform::CreateObject(scene, "Open", &holder->transform());
  auto* pointing = engine::ui::RectTransform::CreateObject(scene, "Pointing", &holder->transform());
  auto* hand = scene.CreateObject("UA_Hand")->AddComponent<UA_Hand>();
  hand->handPositionHolder = holder;
  hand->handHolderCanvasGroup = group;
  hand->HandsTR = {open, pointing};
  hand->currentHandIndex = 1;
  hand->posOffset = engine::Vec2(10, -20);
  hand->showHideKey = engine::KeyCode::H;
  hand->stopStartMouseFollowKey = engine::KeyCode::F;
  runner.RunFrames(1);
  EXPECT_FALSE(open->gameObject().ActiveSelf());
  EXPECT_TRUE(pointing->gameObject().ActiveSelf());
  EXPECT_EQ(group->alpha, 0.0f) << "hidden at start";

  runner.Move(engine::Vec2(400, 300));
  runner.RunFrames(1);
  EXPECT_EQ(holder->AnchoredPosition(), engine::Vec2(400 - 270 + 10, 300 - 480 - 20));
  auto tilt = [pointing] {
    const float z = engine::EulerAngles(pointing->transform().LocalRotation()).z;
    return z > 180.0f ? z - 360.0f : z;
  };
  EXPECT_NEAR(tilt(), -5.0f, 0.01f);
  runner.Press(engine::Vec2(400, 300));
  runner.RunSeconds(0.5);
  EXPECT_NEAR(tilt(), 15.0f, 0.1f);
  runner.Release(engine::Vec2(400, 300));
  runner.RunSeconds(0.5);
  EXPECT_NEAR(tilt(), -5.0f, 0.1f);

  runner.Key(engine::KeyCode::H);
  runner.RunSeconds(0.3);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(hand->IsHandVisible());
  runner.Key(engine::KeyCode::F);
  runner.Move(engine::Vec2(100, 100));
  runner.RunFrames(2);
  EXPECT_EQ(holder->AnchoredPosition(), engine::Vec2(140, -200)) << "held still";
  engine::Log::SetMirrorToStderr(true);
}

}  // namespace
