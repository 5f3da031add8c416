// The enemy actor on its real template. Sections, in order:
//   Kinds and looks     models, what the tap ray sees, kind changes, materials
//   Paths               standing still, segment timing, facing the castle
//   Attack and freezing the one blow of an attack, the ice and the thaw
//   Animation           the controller's state, every model's pose and material
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/templates/BattleTemplates.h"
#include "app/templates/EnemyTemplate.h"
#include "core/AssetsConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyRig.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "types/Layers.h"
#include "types/TemplateNames.h"

namespace {

using engine::Vec3;

// Fixture that puts real template enemies into a small scene and drives them by ticking the engine
// at a fixed 1/60 s. The tests read times from the engine's clock and not the wall clock, so
// delays and speeds can be checked to within a frame or two however slow the machine is.
class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    MessengerInternal::ResetForTesting();
    // A fixed seed makes the random draws in these tests come out the same from run to run.
    engine::Random::InitState(99);
    // The order matters: a MatColor cast to int is the index into the material lists built from
    // these names. Blue is 0 and Purple is 2, which is why the material test looks for
    // BodyMaterials[2] after SetMaterial(MatColor::Purple).
    const char* names[] = {"Blue", "Green", "Purple", "Red", "Yellow"};
    for (const char* n : names) {
      assets.BodyMaterials.push_back(
          std::make_shared<engine::Material>(std::string("Body_") + n, engine::Vec4(1)));
      assets.HeadMaterials.push_back(
          std::make_shared<engine::Material>(std::string("Head_") + n, engine::Vec4(1)));
      assets.LightingMaterials.push_back(
          std::make_shared<engine::Material>(std::string("Lightning_") + n, engine::Vec4(1)));
    }
    assets.GrayMaterial = std::make_shared<engine::Material>("Gray", engine::Vec4(0.6f));
    assets.EnemyPrefab = TemplateNames::ENEMY;
    colours = std::make_shared<ColorSet>();
    // Two of the five colours, so that a random draw that ignored the level's set would show up as
    // a third colour.
    colours->Colors = {MatColor::Green, MatColor::Yellow};
    levels.CurrentColorSet = colours;
    assets.DependencyInjection(&levels);
    // With these multipliers a runner covers 2 units a second and a walker 1, the speeds the path
    // test works its leg times out from.
    gameplay.RunSpeedMultiplier = 2;
    gameplay.WalkSpeedMultiplier = 1;

    // The order of these steps counts. The templates are registered before the scene that uses
    // them is loaded, and the load comes before the factory because scene() dereferences the
    // active scene.
    BattleTemplates::Register(engine_.Templates());
    engine_.Scenes().Register("Field", [this](engine::Scene& scene) {
      engine::Container& c = scene.MakeContainer();
      c.BindInstance<AssetsConfiguration>(&assets);
      c.BindInstance<GameplayConfiguration>(&gameplay);
    });
    engine_.Scenes().LoadSceneNow("Field");
    factory = std::make_unique<Enemy::Factory>(scene());
    // Stores the engine time of each OnAttack message, so a test can check both how many blows
    // landed and when. A test that makes several enemies attack clears the list between them.
    Messenger::AddListener<Message::OnAttack>(
        this, [this] { attacks.push_back(engine_.GetTime().realtime); });
  }
  // The scene is emptied while the engine and the configurations bound into it are still alive.
  // The messenger is reset because the listener from SetUp captures this fixture, which is about
  // to be destroyed.
  void TearDown() override {
    scene().Clear();
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(true);
  }

  engine::Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  Enemy* Make(Vec3 at = Vec3(0.0f)) {
    return factory->Create(assets.EnemyPrefab, at, engine::Quat(1, 0, 0, 0), nullptr);
  }
  double Now() { return engine_.GetTime().realtime; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(1.0 / 60);
  }
  void Seconds(double s) {
    // The tiny margin absorbs rounding in the summed frame times. 0.15 s is 9 frames; if nine
    // additions of 1/60 fell a hair short of it, the loop would otherwise run a tenth.
    const double until = Now() + s - 1e-9;
    while (Now() < until) engine_.Tick(1.0 / 60);
  }
  // Ticks until `done` holds (at most `limit` seconds); returns the time.
  template <class F>
  double Until(F done, double limit = 5) {
    // Running out of time is not reported: the current time comes back either way. Callers
    // therefore have to check the state or the returned time afterwards.
    const double end = Now() + limit;
    while (!done() && Now() < end) engine_.Tick(1.0 / 60);
    return Now();
  }
  static std::vector<engine::GameObject*> Models(const Enemy* e) {
    return {e->stickman, e->bomberman, e->electro, e->ice, e->viking};
  }
  // Heading in degrees about the vertical axis, from the forward vector: +z gives 0, +x gives 90
  // and -x gives -90.
  static float Yaw(const Enemy* e) {
    const Vec3 f = e->transform().Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  }

  // Members are destroyed in reverse order, so the configurations stand before the engine, whose
  // scene holds plain pointers to them, and the factory after it, since it was built from that
  // scene.
  AssetsConfiguration assets;
  GameplayConfiguration gameplay;
  LevelsConfiguration levels;
  std::shared_ptr<ColorSet> colours;
  engine::Engine engine_;
  std::unique_ptr<Enemy::Factory> factory;
  std::vector<double> attacks;
};

// ---- Kinds and looks --------------------------------------------------------

TEST_F(EnemyTest, TheTemplateHasFiveModelsOfWhichOnlyTheStickFigureShows) {
  Enemy* e = Make();
  EXPECT_EQ(e->Type, EnemyType::Regular);
  EXPECT_EQ(e->animator, e->GetComponent<EnemyAnimator>());
  std::set<engine::MeshRenderer*> renderers;
  // Two renderers for each of three models plus the ice cube make seven. Collecting the pointers
  // in a set means that a renderer wired to two fields would leave fewer than seven.
  for (auto* r : {e->regularBody, e->regularHead, e->lightningBody, e->lightningHead, e->vikingBody,
                  e->vikingHead, e->IceCube}) {
    ASSERT_NE(r, nullptr);
    renderers.insert(r);
  }
  EXPECT_EQ(renderers.size(), 7u) << "every model has its own body and head";
  EXPECT_TRUE(e->regularBody->transform().IsChildOf(e->stickman->transform()));
  EXPECT_TRUE(e->lightningHead->transform().IsChildOf(e->electro->transform()));
  EXPECT_TRUE(e->vikingBody->transform().IsChildOf(e->viking->transform()));
  int shown = 0;
  for (engine::GameObject* m : Models(e)) {
    ASSERT_NE(m, nullptr);
    shown += m->ActiveSelf();
    auto* controller = m->GetComponent<engine::Animator>();
    ASSERT_NE(controller, nullptr) << m->Name();
    for (const char* state : {"Idle", "Walk", "Run", "Attack"})
      EXPECT_TRUE(controller->HasState(state)) << state;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(e->stickman->ActiveSelf());
  EXPECT_EQ(e->animator->Current(), e->stickman->GetComponent<engine::Animator>());
  EXPECT_FALSE(e->IceCube->gameObject().ActiveSelf());
  EXPECT_TRUE(e->IceCube->SharedMaterial()->HasFloat("_Erode"));
  // The ice of one enemy melts alone.
  EXPECT_NE(Make()->IceCube->SharedMaterial(), e->IceCube->SharedMaterial());
}

TEST_F(EnemyTest, TheTapRayHitsTheEnemyOnTheInputLayerOnly) {
  Enemy* e = Make(Vec3(2, 0, 1));
  Frames(1);
  // Straight down from height 10 onto the spot where the enemy stands. The second ray, one unit to
  // the side, has to miss, so a tap on a neighbouring place does not pick this enemy.
  const engine::Ray down(Vec3(2, 10, 1), Vec3(0, -1, 0));
  const int input = 1 << Layers::INPUT_INT;
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(down, hit, 100, input));
  EXPECT_EQ(hit.collider->GetComponentInParent<Enemy>(), e);
  EXPECT_FALSE(
      engine::Physics::Raycast(engine::Ray(Vec3(3, 10, 1), Vec3(0, -1, 0)), hit, 100, input));
  // The tutorials take an enemy out of reach by moving its object off the layer.
  e->gameObject().SetLayer(Layers::DEFAULT_INT);
  // The ray and the mask are the ones that hit before, so the layer change alone accounts for the
  // miss.
  EXPECT_FALSE(engine::Physics::Raycast(down, hit, 100, input));
}

TEST_F(EnemyTest, ChangeTypeShowsTheKindsModelAndKeepsOrDropsTheColour) {
  struct Case {
    EnemyType type;
    // A pointer to member lets the table name a model before any enemy exists; e->*c.model then
    // reads that field from the enemy of the current case.
    engine::GameObject* Enemy::*model;
    MatColor colour;
  };
  const Case cases[] = {
      {EnemyType::Fire, &Enemy::bomberman, MatColor::None},
      {EnemyType::Lighting, &Enemy::electro, MatColor::Red},
      {EnemyType::Ice, &Enemy::ice, MatColor::None},
      {EnemyType::Viking, &Enemy::viking, MatColor::Red},
      {EnemyType::Regular, &Enemy::stickman, MatColor::Red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnemyTypeName(c.type));
    Enemy* e = Make();
    e->SetMaterial(MatColor::Red);
    // A new enemy is already Regular, so it first becomes a viking. Otherwise the Regular case
    // would pass even if ChangeType did nothing.
    if (c.type == EnemyType::Regular) e->ChangeType(EnemyType::Viking);
    EXPECT_EQ(e->ChangeType(c.type), e);
    EXPECT_EQ(e->Type, c.type);
    EXPECT_EQ(e->Color, c.colour);
    for (engine::GameObject* m : Models(e))
      EXPECT_EQ(m->ActiveSelf(), m == e->*c.model) << m->Name();
    // The animator has to switch along with the model, because State() reads the current
    // controller and would otherwise report on a hidden one.
    EXPECT_EQ(e->animator->Current(), (e->*c.model)->GetComponent<engine::Animator>());
  }
  // An unknown kind changes the recorded kind only.
  Enemy* e = Make();
  e->ChangeType(static_cast<EnemyType>(9));
  EXPECT_EQ(static_cast<int>(e->Type), 9);
  EXPECT_TRUE(e->stickman->ActiveSelf());
  EXPECT_EQ(e->animator->Current(), e->stickman->GetComponent<engine::Animator>());
}

TEST_F(EnemyTest, MaterialsFollowTheColourAndGreyKeepsIt) {
  Enemy* e = Make();
  e->SetMaterial(MatColor::Purple);
  EXPECT_EQ(e->Color, MatColor::Purple);
  // The renderers of the hidden models are coloured too, so a later ChangeType can show a model
  // that already has the right look. The lightning body and head share one material from their own
  // list.
  EXPECT_EQ(e->regularBody->SharedMaterial(), assets.BodyMaterials[2]);
  EXPECT_EQ(e->regularHead->SharedMaterial(), assets.HeadMaterials[2]);
  EXPECT_EQ(e->vikingBody->SharedMaterial(), assets.BodyMaterials[2]);
  EXPECT_EQ(e->vikingHead->SharedMaterial(), assets.HeadMaterials[2]);
  EXPECT_EQ(e->lightningBody->SharedMaterial(), assets.LightingMaterials[2]);
  EXPECT_EQ(e->lightningHead->SharedMaterial(), assets.LightingMaterials[2]);

  e->SetMaterial(MatColor::None);
  EXPECT_EQ(e->Color, MatColor::None);
  // None is recorded as the colour but has no material of its own, so the purple from before stays
  // on.
  EXPECT_EQ(e->regularBody->SharedMaterial(), assets.BodyMaterials[2]);

  e->SetMaterial(MatColor::Blue);
  e->TurnGray();
  EXPECT_EQ(e->Color, MatColor::Blue);
  for (auto* r : {e->regularBody, e->regularHead, e->vikingBody, e->vikingHead})
    EXPECT_EQ(r->SharedMaterial(), assets.GrayMaterial);
  // Grey skips the lightning model, which keeps the material of the recorded colour, here index 0
  // for Blue.
  EXPECT_EQ(e->lightningBody->SharedMaterial(), assets.LightingMaterials[0]);

  // Leaving the queue draws a fresh colour from the level's set.
  std::set<MatColor> drawn;
  // With two equally likely colours, 30 draws miss one of them about twice in 2^30 tries.
  // Comparing the whole set afterwards checks that both turn up and that no other colour does.
  for (int i = 0; i < 30; ++i) {
    e->SetRandomMaterial();
    drawn.insert(e->Color);
    const int c = static_cast<int>(e->Color);
    EXPECT_EQ(e->regularBody->SharedMaterial(), assets.BodyMaterials[static_cast<size_t>(c)]);
    EXPECT_EQ(e->vikingHead->SharedMaterial(), assets.HeadMaterials[static_cast<size_t>(c)]);
    EXPECT_EQ(e->lightningBody->SharedMaterial(), assets.LightingMaterials[static_cast<size_t>(c)]);
  }
  EXPECT_EQ(drawn, (std::set<MatColor>{MatColor::Green, MatColor::Yellow}));
}

// ---- Paths ------------------------------------------------------------------

TEST_F(EnemyTest, APathToWhereTheEnemyStandsChangesNothing) {
  Enemy* e = Make(Vec3(1, 0, 2));
  e->transform().SetRotation(engine::Euler(0, 90, 0));
  // The first point is the enemy's own position, and that cancels the whole path, although the
  // second point lies 4 units away.
  e->RunPath({Vec3(1, 0, 2), Vec3(5, 0, 2)});
  // Long enough to outlast the start delay of a path, so a move that merely began late would be
  // noticed.
  Seconds(1);
  EXPECT_FALSE(e->IsMoving);
  EXPECT_EQ(e->State(), EnemyState::Idle);
  EXPECT_EQ(e->transform().Position(), Vec3(1, 0, 2));
  EXPECT_NEAR(Yaw(e), 90, 1e-3);
  EXPECT_THROW(e->WalkPath({}), std::invalid_argument);
}

TEST_F(EnemyTest, PathSegmentsTakeTheirLengthOverTheSpeedAfterAShortStartDelay) {
  struct Case {
    bool run;
    float speed;
    EnemyState state;
  };
  for (const Case c : {Case{true, 2, EnemyState::Run}, Case{false, 1, EnemyState::Walk}}) {
    SCOPED_TRACE(c.run ? "run" : "walk");
    Enemy* e = Make(Vec3(0, 0, 0));
    const Vec3 first(1, 0, 0), second(1, 0, 3);
    const double called = Now();
    if (c.run)
      e->RunPath({first, second});
    else
      e->WalkPath({first, second});
    EXPECT_FALSE(e->IsMoving);
    const double started = Until([e] { return e->IsMoving; });
    // The delay may last up to 0.1 s; the extra 2.5 frames allow for the state changing and being
    // seen on whole ticks.
    EXPECT_LE(started - called, 0.1 + 2.5 / 60);
    EXPECT_EQ(e->State(), c.state);

    // 1 unit, then 3 units, at `speed` units a second.
    const double firstLeg = 1 / c.speed, secondLeg = 3 / c.speed;
    // For the runner the legs take 0.5 s and 1.5 s: after 0.25 s it is at x 0.5, and after another
    // 0.25 + 0.75 s at z 1.5. The walker needs twice as long for the same points. The tolerances
    // cover about a frame of travel.
    Seconds(firstLeg * 0.5);
    EXPECT_NEAR(e->transform().Position().x, 0.5f, 0.05f);
    EXPECT_NEAR(Yaw(e), 90, 1) << "faces along the first leg";
    Seconds(firstLeg * 0.5 + secondLeg * 0.5);
    EXPECT_NEAR(e->transform().Position().z, 1.5f, 0.1f);
    EXPECT_NEAR(e->transform().Position().x, 1, 1e-4);
    EXPECT_NEAR(Yaw(e), 0, 1) << "faces along the second leg";
    EXPECT_TRUE(e->IsMoving);
    const double arrived = Until([e] { return !e->IsMoving; });
    EXPECT_NEAR(arrived - started, firstLeg + secondLeg, 2.5 / 60);
    // Compared exactly: the move ends on the given point itself, so small errors do not add up
    // from one path to the next.
    EXPECT_EQ(e->transform().Position(), second);
    EXPECT_EQ(e->State(), EnemyState::Idle);
  }
}

TEST_F(EnemyTest, GoingIdleTurnsTheEnemyToFaceTheCastle) {
  Enemy* e = Make();
  e->transform().SetRotation(engine::Euler(0, -120, 0));
  e->GoIdle();
  EXPECT_FALSE(e->IsMoving);
  // The turn is gradual. After 0.15 s more than 5 degrees are still missing, and 0.35 s after the
  // call the heading is 0, towards +z.
  Seconds(0.15);
  EXPECT_GT(std::abs(Yaw(e)), 5);
  Seconds(0.2);
  EXPECT_NEAR(Yaw(e), 0, 1e-2);
}

// ---- Attack and freezing ----------------------------------------------------

TEST_F(EnemyTest, ACastleAttackLandsExactlyOneBlowFourTenthsIntoTheSwing) {
  // The swing may start anywhere from 0 to 0.2 s after the call, so several enemies are tried. The
  // blow follows 0.4 s into the swing: a delay of 0.05 s puts it 0.45 s after the call, inside the
  // 0.4 to 0.6 s window.
  for (int i = 0; i < 6; ++i) {
    Enemy* e = Make();
    attacks.clear();
    const double called = Now();
    e->Atack(true);
    const double swing = Until([e] { return e->State() == EnemyState::Attack; });
    EXPECT_LE(swing - called, 0.2 + 2.5 / 60);
    const double idle = Until([e] { return e->State() == EnemyState::Idle; });
    // A further second after the swing gives a stray second blow time to arrive before the count
    // is checked.
    Seconds(1);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_GE(attacks[0] - called, 0.4 - 1e-9);
    EXPECT_LE(attacks[0] - called, 0.6 + 2.5 / 60);
    EXPECT_NEAR(attacks[0] - swing, 0.4, 1.5 / 60);
    EXPECT_NEAR(idle - swing, 0.9, 1.5 / 60);
  }
  Enemy* e = Make();
  attacks.clear();
  e->Atack(false);
  Until([e] { return e->State() == EnemyState::Attack; });
  // Until also returns on a timeout, so this makes sure that the swing took place; without it, an
  // enemy that never attacked would pass the check for no blows.
  EXPECT_EQ(e->State(), EnemyState::Attack);
  Seconds(1.5);
  EXPECT_TRUE(attacks.empty());
  EXPECT_EQ(e->State(), EnemyState::Idle);
}

TEST_F(EnemyTest, FreezingShowsTheIceAndHoldsThePoseUntilTheThawEnds) {
  Enemy* e = Make();
  // Walking swings the legs, whereas the idle pose leaves the left leg at 0. From idle, an
  // unchanged leg would not prove that the pose is held.
  e->animator->Walk();
  Frames(10);
  EnemyRig* rig = e->stickman->GetComponent<EnemyRig>();
  e->Freeze();
  Frames(1);
  const engine::Quat held = rig->leftLeg->LocalRotation();
  EXPECT_TRUE(e->IceCube->gameObject().ActiveSelf());
  // The fallback of -1 tells a missing property apart from one set to 0, which is solid ice.
  EXPECT_EQ(e->IceCube->Material()->GetFloat("_Erode", -1), 0);
  Frames(20);
  EXPECT_EQ(rig->leftLeg->LocalRotation(), held);

  e->Unfreeze();
  // The thaw raises _Erode from 0 to 1. Halfway through, the cube is still showing; by 0.55 s the
  // value has reached 1 and the cube is hidden.
  Seconds(0.25);
  const float half = e->IceCube->Material()->GetFloat("_Erode");
  EXPECT_GT(half, 0.1f);
  EXPECT_LT(half, 0.95f);
  EXPECT_TRUE(e->IceCube->gameObject().ActiveSelf());
  Seconds(0.3);
  EXPECT_FALSE(e->IceCube->gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(e->IceCube->Material()->GetFloat("_Erode"), 1);
  Frames(5);
  EXPECT_NE(rig->leftLeg->LocalRotation(), held);

  // Frozen again while thawing: the ice stays.
  e->Freeze();
  e->Unfreeze();
  Seconds(0.2);
  e->Freeze();
  // Long enough for the interrupted thaw to have finished, had it kept running. It would then have
  // hidden the cube and left _Erode at 1.
  Seconds(0.6);
  EXPECT_TRUE(e->IceCube->gameObject().ActiveSelf());
  EXPECT_EQ(e->IceCube->Material()->GetFloat("_Erode"), 0);
}

// ---- Animation --------------------------------------------------------------

TEST_F(EnemyTest, StateReadsTheControllersStateNameAndAnythingElseIsIdle) {
  Enemy* e = Make();
  engine::Animator* controller = e->animator->Current();
  controller->AddState({"Dance", 1, true, "", 0, ""});
  struct Case {
    const char* state;
    EnemyState expected;
  };
  for (const Case& c : {Case{"Run", EnemyState::Run}, Case{"Attack", EnemyState::Attack},
                        Case{"Walk", EnemyState::Walk}, Case{"Dance", EnemyState::Idle},
                        Case{"Idle", EnemyState::Idle}}) {
    // Played on the controller directly, past EnemyAnimator, which shows that State() follows the
    // controller and not a separately kept value.
    controller->Play(c.state);
    EXPECT_EQ(e->State(), c.expected) << c.state;
  }
}

TEST_F(EnemyTest, EveryModelIsPosedByItsStateAndWearsItsBodysMaterial) {
  const EnemyRig::Pose idle = EnemyRig::PoseFor("Idle", 0.25f);
  const EnemyRig::Pose walk = EnemyRig::PoseFor("Walk", 0.25f);
  const EnemyRig::Pose run = EnemyRig::PoseFor("Run", 0.25f);
  // The phase is a share of the clip's length. The blow comes 0.4 s into a swing of 0.9 s, at
  // about 0.44, so the samples at 0.35 and 0.47 lie just before and just after it.
  const EnemyRig::Pose blow = EnemyRig::PoseFor("Attack", 0.35f);
  EXPECT_GT(idle.breathe, 0);
  EXPECT_EQ(idle.leftLeg, 0);
  EXPECT_LT(walk.rightLeg, 0);
  EXPECT_GT(walk.leftLeg, 0);
  EXPECT_GT(std::abs(run.leftLeg), std::abs(walk.leftLeg));
  EXPECT_GT(run.lean, walk.lean);
  EXPECT_GT(blow.rightArm, 90) << "the arm is raised before the blow";
  EXPECT_LT(EnemyRig::PoseFor("Attack", 0.47f).rightArm, 0) << "and comes down in front";

  Enemy* e = Make();
  e->SetMaterial(MatColor::Red);
  for (EnemyType type : {EnemyType::Regular, EnemyType::Fire, EnemyType::Lighting, EnemyType::Ice,
                         EnemyType::Viking}) {
    SCOPED_TRACE(EnemyTypeName(type));
    e->ChangeType(type);
    // Called after ChangeType, since the change makes another model's controller the current one
    // and that is the one that has to run.
    e->animator->Run();
    Frames(8);
    EnemyRig* rig = e->animator->Current()->GetComponent<EnemyRig>();
    ASSERT_NE(rig, nullptr);
    const float phase = e->animator->Current()->ClipTime() / EnemyTemplate::RUN_LENGTH;
    const EnemyRig::Pose expected = EnemyRig::PoseFor("Run", phase);
    // glm::angle gives an unsigned angle in radians, so it is converted to degrees and compared
    // with the size of the expected swing, not its direction.
    EXPECT_NEAR(glm::angle(rig->leftLeg->LocalRotation()) * 57.29578f, std::abs(expected.leftLeg),
                0.5f);
    for (engine::MeshRenderer* limb : rig->limbs)
      EXPECT_EQ(limb->SharedMaterial(), rig->skin->SharedMaterial());
  }
  e->ChangeType(EnemyType::Regular);
  e->TurnGray();
  // The limbs are compared after a tick, which gives the rig a frame to carry the body's new
  // material over to them.
  Frames(1);
  for (engine::MeshRenderer* limb : e->stickman->GetComponent<EnemyRig>()->limbs)
    EXPECT_EQ(limb->SharedMaterial(), assets.GrayMaterial);
}

}  // namespace
