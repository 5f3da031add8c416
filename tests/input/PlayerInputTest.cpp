// The tap input: the embedded action map, and taps through the headless
// pointer, the tap action, the ray from the main camera and OnTap.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameplayConfiguration.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "enemies/Enemy.h"
#include "input/InputController.h"
#include "input/PlayerInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/InputActionAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "types/Layers.h"

namespace {

using engine::Vec3;

// The typed view from Player() and the asset's own lookups are read side by side, so the embedded
// map is checked from both ends.
TEST(InputController, TheEmbeddedMapHasTheTapAndThePositionOnMouseAndTouch) {
  InputController controller;
  EXPECT_EQ(controller.asset()->name(), "InputController");
  EXPECT_TRUE(controller.controlSchemes().empty());
  InputController::PlayerActions player = controller.Player();
  EXPECT_EQ(player.Get()->name(), "Player");

  engine::InputAction* tap = player.Tap();
  EXPECT_EQ(tap->name(), "Tap");
  EXPECT_EQ(tap->type(), engine::InputActionType::Button);
  EXPECT_EQ(tap->expectedControlType(), "Button");
  EXPECT_TRUE(tap->HasTapInteraction());
  EXPECT_FALSE(tap->initialStateCheck());

  engine::InputAction* position = player.Position();
  EXPECT_EQ(position->name(), "Position");
  EXPECT_EQ(position->type(), engine::InputActionType::Value);
  EXPECT_EQ(position->expectedControlType(), "Vector2");
  EXPECT_FALSE(position->HasTapInteraction());
  EXPECT_TRUE(position->initialStateCheck());

  // Action and path are joined in binding order and compared as one list, so a missing, extra or
  // reordered binding fails as well.
  std::vector<std::string> paths;
  for (const engine::InputBinding& b : controller.bindings()) {
    paths.push_back(b.action + " " + b.path);
    // The bindings carry no interactions of their own, yet HasTapInteraction holds above: the tap
    // rule sits on the action, so mouse and touch share it.
    EXPECT_TRUE(b.name.empty() && b.groups.empty() && b.interactions.empty() &&
                b.processors.empty());
    EXPECT_FALSE(b.isComposite || b.isPartOfComposite);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"Tap <Mouse>/leftButton", "Tap <Touchscreen>/Press",
                                             "Position <Mouse>/position",
                                             "Position <Touchscreen>/position"}));
  EXPECT_TRUE(controller.Contains(tap));
  // Pointer equality: the lookup by "map/action" must give the same object as the typed view, not
  // an equal one.
  EXPECT_EQ(controller.FindAction("Player/Position"), position);
}

// Each text lacks exactly one thing the typed view needs. The first has both actions, but under
// "Menu", so the message must name the map and not an action.
TEST(InputController, AMapWithoutThePlayerMapOrOneOfItsActionsFailsByName) {
  struct Case {
    const char* text;
    const char* names;
  } cases[] = {
      {R"({"name":"S","maps":[{"name":"Menu","actions":[{"name":"Tap"},{"name":"Position"}]}]})",
       "Player"},
      {R"({"name":"S","maps":[{"name":"Player","actions":[{"name":"Position"}]}]})", "Tap"},
      {R"({"name":"S","maps":[{"name":"Player","actions":[{"name":"Tap"}]}]})", "Position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    try {
      InputController controller(c.text);
      // Reached when the constructor accepts the text; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
  // Text that does not parse fails with InputMapError; here the type is checked, not the message.
  EXPECT_THROW(InputController("{ not json"), engine::InputMapError);
}

// Receivers registered on the typed view hear both actions, once each however
// often they were registered, and no longer once replaced or removed.
TEST(InputController, RegisteredReceiversHearBothActionsOnce) {
  // The variable hides the namespace for plain uses, but a name before :: is looked up among
  // namespaces and types, so engine::HeadlessRunner still resolves.
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  struct Receiver : InputController::IPlayerActions {
    std::vector<std::string> taps;
    int positions = 0;
    void OnTap(const InputController::CallbackContext& c) override {
      // Each call is kept by its phase, so a cancel or a second call would lengthen the list and
      // break the comparison with oneTap.
      taps.push_back(c.started() ? "started" : c.performed() ? "performed" : "canceled");
    }
    void OnPosition(const InputController::CallbackContext&) override { ++positions; }
  } first, second;
  // Declared after the receivers, so it is destroyed before them and its pointers to them never
  // outlive them.
  InputController controller;
  controller.Player().AddCallbacks(&first);
  controller.Player().AddCallbacks(&first);
  controller.Player().AddCallbacks(nullptr);
  controller.Player().Enable();
  runner.RunFrame();

  const std::vector<std::string> oneTap{"started", "performed"};
  runner.Tap(engine::Vec2(10, 20));
  EXPECT_EQ(first.taps, oneTap);
  // A lower bound: how many position callbacks one tap brings is left open, while the tap phases
  // must match exactly.
  EXPECT_GE(first.positions, 1);

  controller.Player().SetCallbacks(&second);
  // Wipes the records but keeps the object at its address, so a registration left behind by
  // SetCallbacks would still show up here.
  first = {};
  runner.Tap(engine::Vec2(30, 40));
  EXPECT_TRUE(first.taps.empty());
  EXPECT_EQ(first.positions, 0);
  EXPECT_EQ(second.taps, oneTap);
  EXPECT_GE(second.positions, 1);

  controller.Player().RemoveCallbacks(&second);
  second = {};
  // Every tap lands on a new point, so the position changes too and a receiver still attached
  // would have both actions to hear.
  runner.Tap(engine::Vec2(50, 60));
  EXPECT_TRUE(second.taps.empty());
  EXPECT_EQ(second.positions, 0);
}

// A camera looking down on three enemies in a row along x, a fourth enemy
// standing on layer 0 in front of the middle one, and a wall that is no enemy.
class TapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(false);
    engine.SetScreenSize(540, 960);
    // The scene is registered with an empty builder; everything in it is made by hand below.
    engine.Scenes().Register("Taps", [](engine::Scene&) {});
    engine.Scenes().LoadSceneNow("Taps");
    engine::Scene& scene = *engine.Scenes().ActiveScene();

    engine::GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    // Looks down at 45 degrees towards the origin. With the orthographic projection all rays are
    // parallel: one through (x, y, z) also passes (x, y + t, z + t).
    cam->transform().SetPositionAndRotation(Vec3(0, 10, 10),
                                            engine::LookRotation(Vec3(0, -10, -10)));
    cam->AddComponent<engine::Camera>()->SetOrthographic(true);

    // Gives x = -2, 0 and 2. The boxes are 0.8 wide, so neighbours leave a gap of 1.2.
    for (int i = 0; i < 3; ++i)
      enemies.push_back(MakeEnemy("enemy " + std::to_string(i), Vec3(i * 2.0f - 2, 0, 0)));
    // Untappable, one unit nearer the camera than the middle enemy and as tall as the ray's way in.
    shield = MakeEnemy("shield", Vec3(0, 0, 1));
    Body(shield, Layers::DEFAULT_INT);
    wall = scene.CreateObject("wall");
    // On the tappable layer, so that the missing Enemy, not the mask, is what keeps it from being
    // reported.
    wall->SetLayer(Layers::INPUT_INT);
    wall->transform().SetPosition(Vec3(6, 0.5f, 0));
    wall->AddComponent<engine::BoxCollider>(Vec3(0), Vec3(1));

    // A mask holds one bit per layer, hence the shift; the bare layer number would select other
    // layers.
    config.InputLayerMask = 1 << Layers::INPUT_INT;
    engine::GameObject* holder = scene.CreateObject("PlayerInput");
    input = holder->AddComponent<PlayerInput>();
    input->Injection(&config);

    Messenger::AddListener<Message::OnTap>(
        &tapped, [this](Enemy* e) { tapped.push_back(e->gameObject().Name()); });
    runner.RunFrame();
  }
  void TearDown() override {
    // The scene goes first: its components take their own listeners off the bus.
    runnerOwned.reset();
    // The runner was built on this engine and had to go before it. From here on the references and
    // the raw scene pointers dangle.
    owned.reset();
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(true);
  }

  // The collider sits on a child, as on a model, and reaches 1.8 high.
  Enemy* MakeEnemy(const std::string& name, Vec3 at) {
    engine::Scene& scene = *engine.Scenes().ActiveScene();
    engine::GameObject* root = scene.CreateObject(name);
    root->SetLayer(Layers::INPUT_INT);
    root->transform().SetPosition(at);
    // The collider is on the child and Enemy on the root, so a hit has to be traced up to its
    // owner.
    engine::GameObject* body = scene.CreateObject(name + " body", &root->transform());
    body->SetLayer(Layers::INPUT_INT);
    body->AddComponent<engine::BoxCollider>(Vec3(0, 0.9f, 0), Vec3(0.8f, 1.8f, 0.8f));
    return root->AddComponent<Enemy>();
  }
  // Relies on MakeEnemy giving the root a single child. The root keeps its layer; the collider's
  // object is the one moved.
  void Body(Enemy* e, int layer) { e->gameObject().Children()[0]->SetLayer(layer); }
  engine::Vec2 Screen(Vec3 world) {
    Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  // Held by pointer so that TearDown can destroy it before the other members. Members initialise
  // in declaration order, so this must stay above the references and the runner.
  std::unique_ptr<engine::Engine> owned = std::make_unique<engine::Engine>();
  engine::Engine& engine = *owned;
  std::unique_ptr<engine::HeadlessRunner> runnerOwned =
      std::make_unique<engine::HeadlessRunner>(engine);
  engine::HeadlessRunner& runner = *runnerOwned;
  // PlayerInput is given its address; it lives in the fixture and so outlasts the scene.
  GameplayConfiguration config;
  std::vector<Enemy*> enemies;
  Enemy* shield = nullptr;
  engine::GameObject* wall = nullptr;
  PlayerInput* input = nullptr;
  std::vector<std::string> tapped;
};

TEST_F(TapFixture, ATapReportsTheEnemyOwningTheColliderHitWithMouseOrTouch) {
  for (bool touch : {false, true}) {
    tapped.clear();
    ASSERT_TRUE(runner.TapWorld(Vec3(-2, 1.5f, 0), touch));
    ASSERT_TRUE(runner.TapWorld(Vec3(2, 1.5f, 0), touch));
    // TapWorld returns true here and for the empty spot too, so its result says nothing about a
    // hit; the list does.
    ASSERT_TRUE(runner.TapWorld(Vec3(6, 0.5f, 0), touch)) << "the wall has no enemy";
    ASSERT_TRUE(runner.TapWorld(Vec3(4, 0.5f, -3), touch)) << "nothing there";
    EXPECT_EQ(tapped, (std::vector<std::string>{"enemy 0", "enemy 2"})) << "touch " << touch;
  }
}

// The shield in front of the middle enemy is on layer 0: the ray passes it and meets the enemy
// behind.
TEST_F(TapFixture, AnEnemyOutsideTheLayerMaskLetsTheRayThroughToTheOneBehind) {
  // The ray enters the shield's box at (0, 1.4, 1.4), leaves it at (0, 0.6, 0.6) and meets the
  // middle enemy at (0, 0.4, 0.4), so both lie on its way.
  ASSERT_TRUE(runner.TapWorld(Vec3(0, 1.0f, 1)));
  EXPECT_EQ(tapped, (std::vector<std::string>{"enemy 1"}));
  // The same tap with the shield inside the mask: now the nearer of the two is reported.
  Body(shield, Layers::INPUT_INT);
  tapped.clear();
  ASSERT_TRUE(runner.TapWorld(Vec3(0, 1.0f, 1)));
  EXPECT_EQ(tapped, (std::vector<std::string>{"shield"}));
}

// Half a second: a finger on a phone often rests a while before it lifts.
TEST_F(TapFixture, OnlyAPressReleasedWithinHalfASecondCounts) {
  runner.Hold(Screen(Vec3(-2, 1.5f, 0)), 0.6);
  runner.RunFrames(2);
  EXPECT_TRUE(tapped.empty()) << "held too long";
  for (double held : {0.15, 0.3, 0.45}) {
    tapped.clear();
    runner.Hold(Screen(Vec3(-2, 1.5f, 0)), held);
    runner.RunFrames(2);
    EXPECT_EQ(tapped, (std::vector<std::string>{"enemy 0"})) << "held " << held << " s";
  }
}

// Pressed over enemy 0 and released over enemy 2, four units away: the move does not cancel the
// tap, and the start point is not reported.
TEST_F(TapFixture, TheRayGoesThroughThePointerWhereItIsReleased) {
  runner.Press(Screen(Vec3(-2, 1.5f, 0)));
  runner.RunFrame();
  runner.Move(Screen(Vec3(2, 1.5f, 0)));
  runner.Release(Screen(Vec3(2, 1.5f, 0)));
  runner.RunFrame();
  EXPECT_EQ(tapped, (std::vector<std::string>{"enemy 2"}));
}

// The steps share one fixture, so each starts from the state the last one left. {true, true,
// false} ends unlocked, where a count of locks would still stand at one.
TEST_F(TapFixture, LockInputSwitchesTapsOffAndTheLastMessageWins) {
  struct Step {
    std::vector<bool> locks;
    bool reported;
  } steps[] = {
      {{true}, false},
      {{true, true, false}, true},
      {{false, true}, false},
      {{true, false, false}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::PrintToString(s.locks));
    for (bool lock : s.locks) Messenger::Broadcast<Message::LockInput>(lock);
    EXPECT_EQ(input->InputEnabled(), s.reported);
    tapped.clear();
    ASSERT_TRUE(runner.TapWorld(Vec3(2, 1.5f, 0)));
    EXPECT_EQ(tapped.size(), s.reported ? 1u : 0u);
  }
}

// A press in progress is forgotten by the lock: its release does not tap once input is back.
TEST_F(TapFixture, APressUnderwayWhenInputLocksIsForgotten) {
  runner.Press(Screen(Vec3(2, 1.5f, 0)));
  runner.RunFrame();
  Messenger::Broadcast<Message::LockInput>(true);
  // Input is enabled again before the release, so a tap reported now could come from nothing but
  // the remembered press.
  Messenger::Broadcast<Message::LockInput>(false);
  runner.Release(Screen(Vec3(2, 1.5f, 0)));
  runner.RunFrame();
  EXPECT_TRUE(tapped.empty());
}

TEST_F(TapFixture, ADisabledPlayerInputReadsNoTapsAndListensToNoLock) {
  input->SetEnabled(false);
  // Were this message heard, it would switch input on, and the checks below would fail.
  Messenger::Broadcast<Message::LockInput>(false);
  ASSERT_TRUE(runner.TapWorld(Vec3(2, 1.5f, 0)));
  EXPECT_TRUE(tapped.empty());
  EXPECT_FALSE(input->InputEnabled());
  // No unlock message follows, yet the next tap counts: enabling the component is enough to turn
  // input on.
  input->SetEnabled(true);
  ASSERT_TRUE(runner.TapWorld(Vec3(2, 1.5f, 0)));
  EXPECT_EQ(tapped, (std::vector<std::string>{"enemy 2"}));
}

}  // namespace
