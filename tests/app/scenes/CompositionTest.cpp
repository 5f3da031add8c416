// The composition root of the Main scene: the managers, their order and
// group, the factories, injection before every creation step, and the order
// in which the managers, the level and the screens hear the game's messages.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "analytics/KIVAnalyticsManager.h"
#include "app/scenes/ConfiguratorInstaller.h"
#include "app/templates/ScreenTemplates.h"
#include "audio/AudioManager.h"
#include "enemies/EnemyManager.h"
#include "grid/GridGround.h"
#include "grid/GridManager.h"
#include "grid/ParticleManager.h"
#include "input/FirstTutorial.h"
#include "input/PlayerInput.h"
#include "input/SecondTutorial.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "support/MainSceneHarness.h"
#include "types/TemplateNames.h"
#include "ui/CameraResolution.h"
#include "ui/CastleThreat.h"
#include "ui/GUIGameplay.h"
#include "ui/GUIManager.h"
#include "ui/IdleHint.h"
#include "ui/LevelCards.h"
#include "ui/LevelStars.h"

namespace {

using testsupport::MainSceneHarness;

// The children's order under the group is part of what is checked: each index must hold the very
// instance the container resolves, not merely an object of the same type.
TEST(Composition, SixManagersEachOnItsOwnObjectUnderTheGroupInOrder) {
  MainSceneHarness h;
  h.Load();
  engine::GameObject* group = h.Scene().Find(ServiceInstaller::MANAGERS_GROUP);
  ASSERT_NE(group, nullptr);
  // The count is asserted before the children are indexed, since a shorter list would make c[5]
  // read past its end.
  ASSERT_EQ(group->Children().size(), 6u);
  const auto& c = group->Children();
  EXPECT_EQ(c[0]->GetComponent<GUIManager>(), h.Resolve<GUIManager>());
  EXPECT_EQ(c[1]->GetComponent<GameManager>(), h.Resolve<GameManager>());
  EXPECT_EQ(c[2]->GetComponent<GridManager>(), h.Resolve<GridManager>());
  EXPECT_EQ(c[3]->GetComponent<EnemyManager>(), h.Resolve<EnemyManager>());
  EXPECT_EQ(c[4]->GetComponent<ParticleManager>(), h.Resolve<ParticleManager>());
  EXPECT_EQ(c[5]->GetComponent<KIVAnalyticsManager>(), h.Resolve<KIVAnalyticsManager>());
  // Each manager was found on its object above, so a count of one means that nothing else shares
  // the object with it.
  for (const auto& child : c) EXPECT_EQ(child->Components().size(), 1u) << child->Name();
  EXPECT_NE(h.Resolve<GUIScreen::Factory>(), nullptr);
  EXPECT_NE(h.Resolve<Enemy::Factory>(), nullptr);
  EXPECT_NE(h.Resolve<Barricade::Factory>(), nullptr);
  EXPECT_NE(h.Resolve<Level::Factory>(), nullptr);
  // The scene's own objects.
  engine::GameObject* camera = h.Scene().Find(MainScene::CAMERA_OBJECT);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->Tag(), "MainCamera");
  EXPECT_NE(h.Scene().Find(MainScene::PLAYER_INPUT_OBJECT), nullptr);
  EXPECT_NE(h.Scene().Find(MainScene::LIGHT_OBJECT), nullptr);
}

// The container must hand out the same objects the harness's content owns. Pointers are compared,
// so equal copies would fail.
TEST(Composition, TheConfigurationIsTheRunsOwnAndTheAssetsKnowTheLevels) {
  MainSceneHarness h;
  // Five separate body and head materials are put in place before Start. Each body is its own
  // object, which lets GetColor tell which colour a drawn material belongs to.
  h.content->Assets->BodyMaterials.assign(5, nullptr);
  h.content->Assets->HeadMaterials.assign(5, nullptr);
  for (int i = 0; i < 5; ++i) {
    h.content->Assets->BodyMaterials[static_cast<size_t>(i)] = std::make_shared<engine::Material>();
    h.content->Assets->HeadMaterials[static_cast<size_t>(i)] = std::make_shared<engine::Material>();
  }
  h.Start();
  EXPECT_EQ(h.Resolve<AssetsConfiguration>(), h.content->Assets.get());
  EXPECT_EQ(h.Resolve<GameplayConfiguration>(), h.content->Gameplay.get());
  EXPECT_EQ(h.Resolve<AudioConfiguration>(), h.content->Audio.get());
  EXPECT_EQ(h.Resolve<EditorConfiguration>(), h.content->Editor.get());
  EXPECT_EQ(h.Resolve<GUIConfiguration>(), h.content->GUI.get());
  EXPECT_EQ(h.Resolve<LevelsConfiguration>(), h.content->Levels.get());
  // Drawing a colour needs the levels' current colour set: only an injected
  // assets configuration can do it.
  const auto [body, head] = h.Resolve<AssetsConfiguration>()->GetRandomMat();
  // The draw is random, so either colour of the level's set passes. Turning the body material back
  // into its colour number shows which one was drawn.
  const int color = h.content->Assets->GetColor(body);
  EXPECT_TRUE(color == static_cast<int>(MatColor::Blue) || color == static_cast<int>(MatColor::Red))
      << color;
}

// The installer must throw a runtime_error whose text names the absent asset. FAIL ends the test
// without throwing, so the catch block runs only for a real refusal; an exception of another type
// reaches the test framework and fails the test there.
TEST(Composition, AMissingConfigurationAssetIsNamed) {
  auto content = testsupport::SmallContent();
  content->GUI.reset();
  engine::Container container;
  try {
    ConfiguratorInstaller(*content).InstallBindings(container);
    FAIL() << "installed without a GUIConfiguration";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("GUIConfiguration"), std::string::npos) << e.what();
  }
}

// Everything made by the composition root and by the factories receives its
// shared objects before its creation step runs: the game manager reads its
// configuration and the progress as it is created, the level hands the
// tutorial its templates, and enemies made during play know their assets.
TEST(Composition, EveryComponentIsInjectedBeforeItsCreationStep) {
  MainSceneHarness h;
  h.content->Gameplay->PreloadLevelOnStartup = true;
  h.extraTemplates.push_back(
      {"TestEnemy", [](engine::GameObject& root) { root.AddComponent<Enemy>(); }});
  // Log capture starts before Load, so complaints made while the managers are being created are
  // collected for the check at the end.
  h.CaptureLog();
  h.Load();
  // No frame has run yet, so the stored progress and the frame settings below must come from the
  // creation steps within Load.
  EXPECT_TRUE(h.data.Has("kivpp"));
  EXPECT_EQ(engine::Time::VSyncCount(), 0);
  EXPECT_EQ(engine::Time::TargetFrameRate(), h.Engine().Screen().refreshRate);

  // Two frames are enough for the first level object to exist, yet end before the early load,
  // which is why exactly one Level is counted below. Six more frames carry the run past the delay,
  // and the count becomes two.
  h.Frames(2);
  ASSERT_NE(h.Game().CurrentLevel, nullptr);
  EXPECT_EQ(h.CurrentLevel().GetComponent<SecondTutorial>()->handPrefab, "TestHand");
  EXPECT_EQ(h.Resolve<GridManager>()->ArrowsManager(), h.CurrentLevel().ArrowsManager);
  EXPECT_EQ(h.Resolve<ParticleManager>()->AssetsConfig(), h.content->Assets.get());

  // The early load 0.1 s after creation makes a second level object.
  EXPECT_EQ(h.Scene().FindObjectsOfType<Level>().size(), 1u);
  h.Frames(6);
  EXPECT_EQ(h.Scene().FindObjectsOfType<Level>().size(), 2u);

  // An enemy made through the factory during play must get its configurations just as one made at
  // startup does, and must stand at the given world position under the given parent.
  Enemy* enemy = h.Resolve<Enemy::Factory>()->Create("TestEnemy", engine::Vec3(1, 0, 2),
                                                     engine::Quat(1, 0, 0, 0),
                                                     &h.Resolve<EnemyManager>()->transform());
  EXPECT_EQ(enemy->AssetsConfig(), h.content->Assets.get());
  EXPECT_EQ(enemy->GameplayConfig(), h.content->Gameplay.get());
  EXPECT_EQ(enemy->transform().Position(), engine::Vec3(1, 0, 2));
  EXPECT_EQ(enemy->transform().Parent(), &h.Resolve<EnemyManager>()->transform());

  // Read last, so the log also covers the second level object and the enemy made above. One
  // unresolved dependency anywhere in the run fails the test.
  for (const auto& line : h.logged)
    EXPECT_EQ(line.find("No binding in the container"), std::string::npos) << line;
}

TEST(Composition, AFactoryRefusesATemplateWithoutItsComponent) {
  MainSceneHarness h;
  // This template builds an object with no Level on it. It covers the case of a known name with
  // the wrong contents, while "NoSuchTemplate" covers an unknown name.
  h.extraTemplates.push_back({"Plain", [](engine::GameObject&) {}});
  h.Load();
  // Counted after Load, so the scene's own objects are included and a root left over from either
  // failed Create would raise the number.
  const size_t before = h.Scene().RootObjects().size();
  EXPECT_THROW(h.Resolve<Level::Factory>()->Create("Plain"), std::runtime_error);
  EXPECT_THROW(h.Resolve<Level::Factory>()->Create("NoSuchTemplate"), std::runtime_error);
  EXPECT_EQ(h.Scene().RootObjects().size(), before) << "nothing half-made is left behind";
}

// A message's listeners as a broadcast calls them: "receiver@priority". The
// listeners are looked up under the signature of the message's line.
template <Message M>
std::vector<std::string> CallOrder(const std::vector<std::pair<const void*, const char*>>& names) {
  std::vector<std::string> order;
  // The type passed here must be the message's decayed signature, the one its listeners are filed
  // under.
  for (const InternalDelegate& d :
       MessengerInternal::GetInvocationList(M, typeid(typename MessageSignature<M>::Decayed))) {
    std::string name = "other";
    // A listener is recognised by the receiver pointer it was registered with. One that is not in
    // the table stays "other", so a listener of the grid manager at -10 reads "grid@-10" and an
    // unknown one at 0 reads "other@0".
    for (const auto& [receiver, text] : names)
      if (receiver == d.Action.identity) name = text;
    order.push_back(name + "@" + std::to_string(d.Priority));
  }
  return order;
}

// The listeners named here come in this order; listeners added by later parts
// of the game (camera, HUD, tutorials) may follow them.
void ExpectLeading(const std::vector<std::string>& order, const std::vector<std::string>& leading) {
  // Checked first because the iterator arithmetic below would run past the end of a shorter list.
  // A failed assertion leaves only this helper, so the caller goes on to its next message.
  ASSERT_GE(order.size(), leading.size()) << ::testing::PrintToString(order);
  EXPECT_EQ(
      std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(leading.size())),
      leading)
      << ::testing::PrintToString(order);
}

// Lower priorities are called first: the grid at -10, the enemies at -5, then the level at 0. The
// level therefore starts with the other two already set up.
TEST(Composition, TheStartMessagesReachGridThenEnemiesThenTheLevel) {
  MainSceneHarness h;
  h.Load();
  h.Frames(1);  // the level object exists and listens
  const std::vector<std::pair<const void*, const char*>> names = {
      {h.Resolve<GridManager>(), "grid"},
      {h.Resolve<EnemyManager>(), "enemies"},
      {&h.CurrentLevel(), "level"},
      {h.Resolve<GUIManager>(), "screens"},
      {h.Resolve<KIVAnalyticsManager>(), "analytics"}};
  const std::vector<std::string> start = {"grid@-10", "enemies@-5", "level@0"};
  ExpectLeading(CallOrder<Message::StartTutorial>(names), start);
  ExpectLeading(CallOrder<Message::StartLevel>(names), start);
  ExpectLeading(CallOrder<Message::LoadLevel>(names), start);
  ExpectLeading(CallOrder<Message::PreGameStateChange>(names), {"screens@0"});
  ExpectLeading(CallOrder<Message::PostGameStateChange>(names), {"analytics@0"});
  ExpectLeading(CallOrder<Message::OnCombo>(names), {"level@-10"});
  ExpectLeading(CallOrder<Message::UpdateHP>(names), {"level@0"});
  ExpectLeading(CallOrder<Message::OnAttack>(names), {"level@0"});
  ExpectLeading(CallOrder<Message::Run>(names), {"enemies@0"});
  ExpectLeading(CallOrder<Message::OnTap>(names), {"grid@-10"});
}

// The whole wiring of a level past the tutorial, with its second tutorial to
// come, as the table in core/Message.h lists it: every listener of every
// message, in call order, and nothing else.
TEST(Composition, EveryMessageReachesTheListenersItsTableNamesInThatOrder) {
  MainSceneHarness h;
  // Only the gameplay screen is configured, and the real screen templates are registered with the
  // harness, so the HUD and its parts exist and subscribe as they do in the game.
  h.content->GUI->AllGUIScreens = {{TemplateNames::GAMEPLAY_SCREEN, GUIScreenType::Gameplay}};
  engine::TemplateRegistry screens;
  ScreenTemplates::Register(screens);
  for (const std::string& name : screens.Names()) h.extraTemplates.push_back(*screens.Find(name));
  PlayerProgress p;
  // The progress has to be written before Start, because it is read while the managers are
  // created. Level 1 with the tutorial done leads to a StartLevel instead of the tutorial.
  p.Level = 1;
  p.TutorialDone = true;
  h.WriteProgress(p);
  h.Start();
  auto* level = &h.CurrentLevel();
  const std::vector<std::pair<const void*, const char*>> names = {
      {h.Resolve<GridManager>(), "grid"},
      {h.Resolve<EnemyManager>(), "enemies"},
      {level, "level"},
      {level->GetComponent<GridGround>(), "ground"},
      {level->GetComponent<FirstTutorial>(), "tutorial1"},
      {level->GetComponent<SecondTutorial>(), "tutorial2"},
      {h.Scene().FindObjectOfType<CameraResolution>(), "camera"},
      {h.Scene().FindObjectOfType<GUIGameplay>(), "hud"},
      {h.Scene().FindObjectOfType<CastleThreat>(), "threat"},
      {h.Scene().FindObjectOfType<LevelStars>(), "stars"},
      {h.Scene().FindObjectOfType<LevelCards>(), "cards"},
      {h.Scene().FindObjectOfType<IdleHint>(), "hint"},
      {h.Scene().FindObjectOfType<PlayerInput>(), "input"},
      {h.Resolve<GUIManager>(), "screens"},
      {h.Resolve<KIVAnalyticsManager>(), "analytics"},
      {h.Scene().FindObjectOfType<AudioManager>(), "sound"}};
  // A receiver that was not found would match no listener and show up below as a puzzling "other",
  // so a missing one is reported here by name first.
  for (const auto& [receiver, name] : names) ASSERT_NE(receiver, nullptr) << name;
  using Start = std::vector<std::string>;
  // Whole lists are compared from here on. An extra listener appears as an additional entry and
  // fails the test, and the order among equal priorities counts too, as with ground after level at
  // 0.
  const Start start = {"grid@-10", "enemies@-5", "level@0", "ground@0", "camera@5", "hud@10"};
  EXPECT_EQ(CallOrder<Message::PreGameStateChange>(names),
            (Start{"screens@0", "stars@0", "sound@20"}));
  EXPECT_EQ(CallOrder<Message::PostGameStateChange>(names), (Start{"analytics@0", "threat@10"}));
  EXPECT_EQ(CallOrder<Message::LockInput>(names),
            (Start{"input@0", "cards@10", "hint@10", "threat@10"}));
  EXPECT_EQ(CallOrder<Message::StartTutorial>(names), start);
  // The cards listen to StartLevel and LoadLevel but not to StartTutorial. At 10 they come after
  // the HUD, which has the same priority.
  Start withCards = start;
  withCards.push_back("cards@10");
  EXPECT_EQ(CallOrder<Message::StartLevel>(names), withCards);
  EXPECT_EQ(CallOrder<Message::LoadLevel>(names), withCards);
  // The HUD is listed twice because two listeners are registered under the same receiver, each
  // called on every tap.
  EXPECT_EQ(CallOrder<Message::OnTap>(names),
            (Start{"grid@-10", "tutorial1@0", "tutorial2@0", "hud@0", "hud@0"}));
  EXPECT_EQ(CallOrder<Message::EnemiesApproach>(names), Start{"enemies@0"});
  EXPECT_EQ(CallOrder<Message::AttackCastle>(names), Start{"enemies@0"});
  EXPECT_EQ(CallOrder<Message::OnAttack>(names), (Start{"level@0", "hud@0", "sound@20"}));
  EXPECT_EQ(CallOrder<Message::UpdateHP>(names), Start{"level@0"});
  EXPECT_EQ(CallOrder<Message::OnCombo>(names), (Start{"level@-10", "hud@0"}));
  EXPECT_EQ(CallOrder<Message::Run>(names), (Start{"enemies@0", "sound@20"}));
  EXPECT_EQ(CallOrder<Message::ShowFirstTutorial>(names), Start{"tutorial1@0"});
  EXPECT_EQ(CallOrder<Message::ShowSecondTutorial>(names),
            (Start{"enemies@0", "tutorial2@0", "hud@0"}));
  EXPECT_EQ(CallOrder<Message::NoMoves>(names), Start{"screens@0"});
}

// Two probes listen around the level's own StartLevel handler at 0. The one at -1 runs after the
// grid at -10 and the enemies at -5, the one at 1 straight after the level, so the difference
// between their reports is the level's own work.
TEST(Composition, WhenTheLevelCountsItsTargetsTheGridIsAlreadyBuilt) {
  MainSceneHarness h;
  PlayerProgress p;
  p.Level = 1;
  p.TutorialDone = true;
  h.WriteProgress(p);
  h.Load();
  std::vector<std::string> seen;
  // Reads the grid and the level at the moment of the call, not when the probe is registered.
  // CurrentLevel is dereferenced without a check, so it must be set by the time StartLevel is
  // sent.
  auto look = [&](const char* when) {
    seen.push_back(std::string(when) + ": grid " +
                   std::to_string(h.Resolve<GridManager>()->Width()) + "x" +
                   std::to_string(h.Resolve<GridManager>()->Height()) + ", targets " +
                   std::to_string(h.Game().CurrentLevel->EnemiesLeft));
  };
  // The probes are added between Load and the first frames, in time for the StartLevel sent during
  // those frames.
  Messenger::AddListener<Message::StartLevel>(
      &seen, [&](Level*) { look("before the level"); }, -1);
  Messenger::AddListener<Message::StartLevel>(
      &h, [&](Level*) { look("after the level"); }, 1);
  h.Frames(2);
  // The grid already measures 5x7 in both reports, while the targets go from 0 to 11 only once the
  // level has counted them. Comparing the whole list also proves that each probe was called
  // exactly once.
  EXPECT_EQ(seen, (std::vector<std::string>{"before the level: grid 5x7, targets 0",
                                            "after the level: grid 5x7, targets 11"}));
}

}  // namespace
